#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Pi as the eases use it.
inline constexpr float EasePi = 3.14159265358979f;

// Shapes of a tween's progress over its duration.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
};

// The ease of every tween whose caller names none: quick start, soft landing, which reads
// well for both UI and gameplay motion.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress for a linear progress t; t is clamped to 0..1 and the result runs from
// 0 at t = 0 to 1 at t = 1. Inline: every running tween calls it every frame.
inline float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * EasePi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * EasePi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(EasePi * t) - 1.0f) * 0.5f;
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
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InCirc:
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
    return t;
}

}  // namespace engine
