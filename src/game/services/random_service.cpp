/*
 * Turns the engine's shared generator into the kinds of draw the game needs. The scalar GetValue
 * overloads feed the point and offset methods, and GetDifferentValues builds on the integer one.
 * Because the generator is shared, adding, removing or reordering a draw changes the results that
 * follow.
 */
#include "game/services/random_service.h"

#include <algorithm>
#include <cmath>

#include "engine/random/random.h"

namespace game {

float RandomService::GetValue(const MinMaxFloat& offset) const {
    return engine::Random::Range(offset.MinValue, offset.MaxValue);
}

float RandomService::GetValue(float min, float max) const {
    return engine::Random::Range(min, max);
}

int32_t RandomService::GetValue(const MinMaxInt& minMaxValue) const {
    return engine::Random::Range(minMaxValue.MinValue(), minMaxValue.MaxValue());
}

int32_t RandomService::GetValue(int32_t min, int32_t max) const {
    return engine::Random::Range(min, max);
}

glm::vec2 RandomService::GetValue(const Borders& borders) const {
    // Separate statements fix the order: x takes the first number and y the next.
    const float x = GetValue(borders.XBorder());
    const float y = GetValue(borders.YBorder());
    return {x, y};
}

glm::vec3 RandomService::GetOffsetFor3Axis(const MinMaxFloat& xOffset, const MinMaxFloat& yOffset,
                                           const MinMaxFloat& zOffset) const {
    const float x = GetValue(xOffset);
    const float y = GetValue(yOffset);
    const float z = GetValue(zOffset);
    return {x, y, z};
}

glm::vec3 RandomService::GetOffsetFor3Axis(const MinMaxFloat& offset) const {
    return GetOffsetFor3Axis(offset, offset, offset);
}

glm::vec3 RandomService::GetRandomDirection() const {
    const float a = engine::Random::Range(-1.0f, 1.0f);
    const float b = engine::Random::Range(-1.0f, 1.0f);
    const float length = std::sqrt(a * a + b * b);
    // Dividing by the length gives a unit vector: a = 0.3 and b = 0.4 have length 0.5 and give
    // (0.6, 0, 0.8). The threshold avoids dividing by zero.
    if (length > 0.00001f) return {a / length, 0.0f, b / length};
    return {0.0f, 0.0f, 0.0f};
}

glm::vec2 RandomService::GetRandomPointInsideCircle(float patrolRadius) const {
    return engine::Random::InsideUnitCircle() * patrolRadius;
}

std::vector<int32_t> RandomService::GetDifferentValues(int32_t amount,
                                                       const MinMaxInt& minMaxValue) const {
    std::vector<int32_t> values;
    if (amount <= 0) return values;
    // 64 bits are needed because the width of a wide int32 range does not fit in 32.
    const int64_t min = minMaxValue.MinValue();
    const int64_t max = minMaxValue.MaxValue();
    // The integer draw gives the minimum for an empty range, so such a range holds one value.
    const int64_t holds = max > min ? max - min : 1;
    // For the range 2 to 5 holds is 3, so asking for 5 values returns 2, 3 and 4 shuffled.
    if (amount > holds) {
        // Drawing until `amount` distinct values came up would never end: hand out every value.
        values.reserve(static_cast<size_t>(holds));
        for (int64_t v = min; v < min + holds; ++v) values.push_back(static_cast<int32_t>(v));
        for (size_t i = 0; i + 1 < values.size(); ++i) {
            // Each slot swaps with itself or a later one, so settled slots are never disturbed.
            const int j =
                engine::Random::Range(static_cast<int>(i), static_cast<int>(values.size()));
            std::swap(values[i], values[static_cast<size_t>(j)]);
        }
        return values;
    }
    values.reserve(static_cast<size_t>(amount));
    // Repeats are thrown away and drawn again. This can finish because amount is at most holds
    // here, though the draws needed rise as the two get closer.
    while (values.size() < static_cast<size_t>(amount)) {
        const int32_t v = GetValue(minMaxValue);
        if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    }
    return values;
}

}  // namespace game
