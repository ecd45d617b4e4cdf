#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// The engine's one shared uniform generator (xoshiro128**). Every random draw of the game goes
// through it, so seeding it makes a run reproducible.
namespace Random {

void Seed(uint64_t seed);
// Uniform in [min, max], both ends included.
float Range(float min, float max);
// Uniform in [min, max), the maximum excluded; min when min >= max.
int Range(int min, int max);
// A uniform point inside the unit disc.
glm::vec2 InsideUnitCircle();
// A raw 32-bit draw.
uint32_t Next();
// The generator's whole state: two runs that agree on it draw the same numbers from here on.
std::array<uint32_t, 4> State();

}  // namespace Random

// A general-purpose generator of its own, for code that must not disturb the shared sequence.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed);
    uint32_t Next();
    // Uniform in [0, bound), 0 when bound is 0.
    uint32_t Below(uint32_t bound);
    float Unit();  // uniform in [0, 1]
    std::array<uint32_t, 4> State() const { return {_s[0], _s[1], _s[2], _s[3]}; }

private:
    uint32_t _s[4];
};

}  // namespace engine
