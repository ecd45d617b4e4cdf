#pragma once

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

}  // namespace Random

// A general-purpose generator of its own, for code that must not disturb the shared sequence.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed);
    uint32_t Next();
    // Uniform in [0, bound), 0 when bound is 0.
    uint32_t Below(uint32_t bound);
    float Unit();  // uniform in [0, 1]

private:
    uint32_t _s[4];
};

}  // namespace engine
