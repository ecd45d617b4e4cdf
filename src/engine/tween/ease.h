#pragma once

namespace engine {

// Shapes of a tween's progress over its duration.
enum class Ease {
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
// 0 at t = 0 to 1 at t = 1.
float EaseValue(Ease ease, float t);

}  // namespace engine
