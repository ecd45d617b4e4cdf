#pragma once

#include <cstdint>

#include "engine/core/field_reader.h"

namespace game {

// A range of two floats; nothing checks that MinValue lies below MaxValue.
struct MinMaxFloat {
    float MinValue = 0.0f;
    float MaxValue = 0.0f;

    MinMaxFloat() = default;
    MinMaxFloat(float minValue, float maxValue) : MinValue(minValue), MaxValue(maxValue) {}
    // The range 0..maxValue.
    explicit MinMaxFloat(float maxValue) : MinValue(0.0f), MaxValue(maxValue) {}
    static MinMaxFloat Create(float minValue, float maxValue) { return {minValue, maxValue}; }

    void ReadFields(engine::FieldReader& r) {
        r.Field("MinValue", MinValue);
        r.Field("MaxValue", MaxValue);
    }
};

template <class T>
class IMinMaxValue {
public:
    virtual ~IMinMaxValue() = default;
    virtual T MinValue() const = 0;
    virtual T MaxValue() const = 0;
};

// An immutable range of two 32-bit integers.
class MinMaxInt final : public IMinMaxValue<int32_t> {
public:
    MinMaxInt(int32_t minValue, int32_t maxValue) : _min(minValue), _max(maxValue) {}
    static MinMaxInt Create(int32_t minValue, int32_t maxValue) { return {minValue, maxValue}; }
    int32_t MinValue() const override { return _min; }
    int32_t MaxValue() const override { return _max; }

private:
    int32_t _min;
    int32_t _max;
};

// A rectangle as its x range and its y range.
class Borders {
public:
    Borders() = default;
    Borders(const MinMaxFloat& xBorder, const MinMaxFloat& yBorder) : _x(xBorder), _y(yBorder) {}
    static Borders Create(const MinMaxFloat& xBorder, const MinMaxFloat& yBorder) {
        return {xBorder, yBorder};
    }
    const MinMaxFloat& XBorder() const { return _x; }
    const MinMaxFloat& YBorder() const { return _y; }

private:
    MinMaxFloat _x;
    MinMaxFloat _y;
};

}  // namespace game
