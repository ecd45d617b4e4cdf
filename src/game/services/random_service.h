#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "game/settings/value_types.h"

namespace game {

// The game's random draws. No state and no seed of its own: every draw comes from the engine's
// one shared generator, in the order the operation lists them.
//
// Float ranges include both ends; integer ranges exclude their maximum. A float range whose
// minimum exceeds its maximum draws between the two all the same; an integer range whose
// minimum is not below its maximum gives the minimum.
class RandomService {
public:
    RandomService() = default;

    float GetValue(const MinMaxFloat& offset) const;
    float GetValue(float min, float max) const;
    int32_t GetValue(const MinMaxInt& minMaxValue) const;
    int32_t GetValue(int32_t min, int32_t max) const;
    // A point of the rectangle: x first, then y.
    glm::vec2 GetValue(const Borders& borders) const;
    // x, y and z in that order, each from its own range.
    glm::vec3 GetOffsetFor3Axis(const MinMaxFloat& xOffset, const MinMaxFloat& yOffset,
                                const MinMaxFloat& zOffset) const;
    glm::vec3 GetOffsetFor3Axis(const MinMaxFloat& offset) const;
    // A unit vector in the horizontal plane (y = 0), or zero in the rare case of a tiny draw.
    // Not uniform in angle: directions toward the corners of the square are likelier.
    glm::vec3 GetRandomDirection() const;
    glm::vec2 GetRandomPointInsideCircle(float patrolRadius) const;
    // `amount` distinct integers of the range, in the order drawn; empty for amount <= 0. When
    // asked for at least as many as the range holds, all of them in random order.
    std::vector<int32_t> GetDifferentValues(int32_t amount, const MinMaxInt& minMaxValue) const;
};

}  // namespace game
