#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/field_reader.h"
#include "engine/core/signal.h"
#include "game/util/number_text.h"

namespace game {

// An observable value: every assignment stores the value and then tells the subscribers, in
// the order they subscribed, also when the value did not change. Stored with its component
// as the field "_value".
template <class T>
class BindingValue {
public:
    // Subscribers hear the new value, stored before they are called.
    engine::Signal<const T&> ValueChanged;

    BindingValue() = default;
    BindingValue(const BindingValue&) = delete;  // a copy would share no subscribers; keep one
    BindingValue& operator=(const BindingValue&) = delete;

    const T& Value() const { return _value; }
    void SetValue(T value) {
        _value = std::move(value);
        if (ValueChanged.Count() > 0) ValueChanged.Invoke(_value);
    }
    BindingValue& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
    operator const T&() const { return _value; }

    // The value as text: numbers in their shortest exact form, a string as it is.
    std::string ToString() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return _value;
        } else if constexpr (std::is_same_v<T, float>) {
            return NumberText::FormatFloat(_value);
        } else if constexpr (std::is_same_v<T, double>) {
            return NumberText::FormatDouble(_value);
        } else {
            return std::to_string(_value);
        }
    }

    void ReadFields(engine::FieldReader& r) { r.Field("_value", _value); }

private:
    T _value{};
};

struct BindingInt : BindingValue<int32_t> {
    using BindingValue<int32_t>::operator=;
};
struct BindingFloat : BindingValue<float> {
    using BindingValue<float>::operator=;
};
// A string binding never assigned holds the empty text (there is no absent string).
struct BindingString : BindingValue<std::string> {
    using BindingValue<std::string>::operator=;
};

}  // namespace game
