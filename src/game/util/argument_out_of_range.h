#pragma once

#include <stdexcept>
#include <string>

namespace game {

// An argument outside the values an operation accepts, naming the argument and its value.
class ArgumentOutOfRange : public std::out_of_range {
public:
    ArgumentOutOfRange(
        std::string paramName, std::string actualValue,
        const std::string& message = "Specified argument was out of the range of valid values.")
        : std::out_of_range(message + " (Parameter '" + paramName + "') Actual value was " +
                            actualValue + "."),
          _paramName(std::move(paramName)),
          _actualValue(std::move(actualValue)) {}

    const std::string& ParamName() const { return _paramName; }
    const std::string& ActualValue() const { return _actualValue; }

private:
    std::string _paramName;
    std::string _actualValue;
};

}  // namespace game
