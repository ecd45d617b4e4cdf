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

// Whether objects and arrays nest deeper than MaxJsonDepth anywhere in the text, brackets in
// strings aside. It looks only at brackets and quotes, so it holds for any text, JSON or not;
// where the text is not JSON, the parser finds that too.
inline bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // an escaped character, a quote among them
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// Parses a whole text as one JSON value (nlohmann::json or nlohmann::ordered_json). The depth
// is looked at first, in one pass over the text: the parser's own callback for it is called
// for every value, and made reading the game's files at start 1.4 times as slow in a browser.
template <class Json>
Json ParseJson(std::string_view text) {
    if (NestsTooDeep(text))
        throw JsonError("objects and arrays nested deeper than " + std::to_string(MaxJsonDepth) +
                        " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const typename Json::exception& e) {  // a syntax error, or a number beyond every range
        throw JsonError(e.what());
    }
}

}  // namespace engine
