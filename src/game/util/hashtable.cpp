#include "game/util/hashtable.h"

#include <cstdio>

namespace game {

namespace {
// Shortest text that reads back to the same value, with "." as decimal point.
template <class T>
std::string Shortest(T v, int maxDigits) {
    char buf[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    std::string s = buf;
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}
}  // namespace

std::string FormatBoxed(const BoxedValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return Shortest(v, 9); }
        std::string operator()(double v) const { return Shortest(v, 17); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace game
