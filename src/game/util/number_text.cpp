/*
 * Turns numbers and flags into text and back without depending on the global locale. Formatting
 * tries growing precisions until the text reads back as the same value. Parsing trims white space,
 * then demands that the whole remaining text fits, and reports failure as an empty optional rather
 * than an exception. The narrower parsers, ParseInt32 and ParseFloat, convert the result of the
 * wider ones.
 */
#include "game/util/number_text.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace game::NumberText {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Space = " \t\n\r\v\f";
    const size_t first = text.find_first_not_of(Space);
    // Text of white space alone has no first character to start from, so it becomes empty and the
    // parsers turn it down.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only the ASCII letters are folded, which keeps the comparison independent of the locale.
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::string> SpecialText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

// Streams in the classic locale do not follow the global one, so the text is the same on
// every device.
template <class T>
std::string Shortest(T value, int maxDigits) {
    // Must precede the loop: NaN never equals itself, so the read-back test could not succeed for
    // it.
    if (auto special = SpecialText(static_cast<double>(value))) return *special;
    std::string text;
    // For 0.25 one digit gives "0.2", which reads back differently, and two digits give "0.25",
    // which ends the loop. If no pass matches, the text with the most digits is returned.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << value;
        text = out.str();
        std::istringstream back(text);
        back.imbue(std::locale::classic());
        T read{};
        if (back >> read && read == value) break;
    }
    return text;
}

}  // namespace

std::string FormatFloat(float value) {
    return Shortest(value, std::numeric_limits<float>::max_digits10);
}
std::string FormatDouble(double value) {
    return Shortest(value, std::numeric_limits<double>::max_digits10);
}
std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::optional<int64_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // Only one sign is removed, so "+-5" fails at the digit test below, and a sign alone fails as
    // empty.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulate toward the negative side, which holds one more value than the positive.
    int64_t value = 0;
    constexpr int64_t Lowest = std::numeric_limits<int64_t>::min();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tests before multiplying, because signed overflow is undefined. Division truncates
        // toward zero, so at -922337203685477580 a next digit of 8 still passes and lands exactly
        // on Lowest, while 9 is refused.
        if (value < (Lowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // Lowest has no positive counterpart, so "9223372036854775808" is refused although the
        // same digits with a minus are accepted.
        if (value == Lowest) return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    const auto value = ParseInteger(text);
    if (!value || *value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    // These words are matched in exact case, and before the character filter, which would reject
    // their letters.
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    // The stream would also take hexadecimal and other forms; only plain decimals are ours.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    if (text.empty()) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    // A number too large for a double, such as "1e400", fails here instead of becoming an
    // infinity.
    if (!(in >> value)) return std::nullopt;
    // The stream stops at the first character it cannot use, so "1.5.2" leaves a rest behind and
    // is refused.
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    const auto value = ParseDouble(text);
    if (!value) return std::nullopt;
    // Beyond the float range the value becomes an infinity (IEEE rounding).
    return static_cast<float>(*value);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    // Numbers are not flags here: "1" and "0" give nothing.
    return std::nullopt;
}

}  // namespace game::NumberText
