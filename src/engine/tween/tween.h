#pragma once

#include <cstdint>

#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"

namespace engine {

class TweenSystem;

// Callbacks of tweens and delayed calls; stored inline, so they never allocate.
using TweenCallback = InlineFunction<void()>;
using FloatSetter = InlineFunction<void(float)>;

// How a looping tween starts its next cycle.
enum class LoopType : uint8_t {
    Restart,      // jumps back to the start value
    Yoyo,         // every other cycle plays backwards, end to start
    Incremental,  // continues from where the last cycle ended, by the same change again
};

// How a rotation tween reaches its Euler angles.
enum class RotateMode {
    Shortest,   // the shortest turn to the orientation
    Beyond360,  // the literal angles: 0 to 360 is a whole turn
};

inline constexpr int InfiniteLoops = -1;

// A handle to a running tween or delayed call. Copies name the same tween. Once the tween has
// completed, been killed or lost its target, every operation on the handle does nothing and
// IsActive is false; a handle is usable while its engine lives.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Swaps the ends: the tween runs from the value it was given to the target's current
    // value, and the given value is written at once. Only before the tween's first frame.
    Tween& From();
    // Plays `count` cycles in all (InfiniteLoops: forever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs in real time, unaffected by the global time scale.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Goes on while game time is paused (see Time::SetPaused), at the time scale unless it
    // ignores it: for what is shown over the paused game.
    Tween& SetRunWhilePaused(bool run = true);
    // Called after every frame's new value is written.
    Tween& OnUpdate(TweenCallback callback);
    // Called once, after the final value is written; not called when the tween is killed.
    Tween& OnComplete(TweenCallback callback);
    Tween& Pause();
    Tween& Play();
    // Stops the tween where it is, without completing it.
    void Kill();

    // Neither completed nor killed (paused tweens are active).
    bool IsActive() const;
    bool IsPlaying() const;

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    TweenSystem* _system = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
