#include "game/util/hashtable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace game {

namespace {
// Shortest text that reads back to the same value, with "." as decimal point: plain digits
// ("30", "32.5", "0.0001"), and an exponent only for very large or very small values
// ("1E+07" for a float, "1E+15" for a double, "1E-05"), as the game's number texts read.
template <class T>
std::string Shortest(T v, int maxDigits, int plainBelowExponent) {
    char buf[64];
    int digits = 1;
    for (; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    digits = std::min(digits, maxDigits);
    if (std::isfinite(v) && v != 0) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
        if (exponent < -4 || exponent >= std::max(digits, plainBelowExponent))
            std::snprintf(buf, sizeof buf, "%.*E", digits - 1, static_cast<double>(v));
        else
            std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent),
                          static_cast<double>(v));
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
        std::string operator()(float v) const { return Shortest(v, 9, 7); }
        std::string operator()(double v) const { return Shortest(v, 17, 15); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace game
