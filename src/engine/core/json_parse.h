#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Objects and arrays nest at most this deep in any JSON the program reads. The game's own
// files nest fifteen levels at most; a value nested far deeper would exhaust the stack when
// it is copied or walked, so such a text is refused while it is parsed, before it is built.
constexpr int MaxJsonDepth = 100;

// A text that is not JSON, or nests deeper than MaxJsonDepth; the message says which.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole text as one JSON value (nlohmann::json or nlohmann::ordered_json).
template <class Json>
Json ParseJson(std::string_view text) {
    using Event = typename Json::parse_event_t;
    const auto bounded = [](int depth, Event event, Json&) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= MaxJsonDepth)
            throw JsonError("objects and arrays nested deeper than " +
                            std::to_string(MaxJsonDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), bounded);
    } catch (const typename Json::exception& e) {  // a syntax error, or a number beyond every range
        throw JsonError(e.what());
    }
}

}  // namespace engine
