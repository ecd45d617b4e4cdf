/*
 * Generates 32-bit numbers from four words of state and shapes them into bounded integers, floats
 * and points. Below and Unit draw through Next, and the Random functions work on one generator
 * that Seed replaces whole. Repeating a run takes the same seed and the same order of calls.
 */
#include "engine/random/random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

RandomGenerator& Shared() {
    static RandomGenerator generator(0x5eed5eedull);
    return generator;
}
}  // namespace

// SplitMix turns distinct counters into distinct outputs, so its two draws cannot both be 0; from
// an all-zero state Next would return 0 for ever.
RandomGenerator::RandomGenerator(uint64_t seed) {
    uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        const uint64_t v = SplitMix(x);
        _s[i] = static_cast<uint32_t>(v);
        _s[i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

uint32_t RandomGenerator::Next() {
    const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

uint32_t RandomGenerator::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: unbiased.
    uint64_t m = static_cast<uint64_t>(Next()) * bound;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound: for bound 6 it is 4, so a low half of 0 to 3 is drawn again.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(Next()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

float RandomGenerator::Unit() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

namespace Random {

void Seed(uint64_t seed) {
    Shared() = RandomGenerator(seed);
}

float Range(float min, float max) {
    const float t = Shared().Unit();
    if (t >= 1.0f) return max;
    return min + (max - min) * t;
}

int Range(int min, int max) {
    if (min >= max) return min;
    // Subtracting in 64 bits avoids int overflow: INT_MIN to INT_MAX gives 4294967295, which still
    // fits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Shared().Below(span));
}

glm::vec2 InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        // Points in the square's corners are drawn again, so the number of draws varies.
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

uint32_t Next() {
    return Shared().Next();
}

std::array<uint32_t, 4> State() {
    return Shared().State();
}

}  // namespace Random
}  // namespace engine
