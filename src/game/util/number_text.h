#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Numbers and flags as text in one fixed form, whatever the device's regional settings:
// "." as decimal point, no digit grouping, "True"/"False".
namespace NumberText {

// The shortest text that reads back to the same value ("0.5", "1", "1e+20", "-Infinity", "NaN").
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatBool(bool value);

// Decimal digits with an optional sign; white space around them is allowed.
std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<int32_t> ParseInt32(std::string_view text);
// A decimal number with an optional fraction and exponent (or Infinity, -Infinity, NaN);
// white space around it is allowed.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
// "True" or "False" in any letter case; white space around it is allowed.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace NumberText
}  // namespace game
