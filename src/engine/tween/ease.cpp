/*
 * Turns linear progress into eased progress with closed formulas, holding no state. The in-out
 * shapes are two halves that meet at 0.5, so a change to one half must keep that meeting point.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float Pi = 3.14159265358979f;
}

float EaseValue(Ease ease, float t) {
    // Clamping first keeps the formulas in their range: 1.2 gives the end value instead of
    // overshooting.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from 1 down to 0 over the second half: t = 0.75 gives u = 0.5 and a result of
            // 0.9375.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InCirc:
            // The max keeps a negative value out of sqrt, which would return NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return (1.0f - std::sqrt(std::max(0.0f, 1.0f - u * u))) * 0.5f;
            }
            const float u = -2.0f * t + 2.0f;
            return (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f) * 0.5f;
        }
    }
    // Reached only by a value outside the enumerators, which then moves linearly.
    return t;
}

}  // namespace engine
