#pragma once

#include <utility>

#include "engine/tween/tween_system.h"

// The game's way to start tweens and delayed calls on the running engine:
//
//   Tweens::Scale(transform, glm::vec3(1.0f), 0.3f).SetEase(Ease::InOutSine).From();
//   Tweens::Fade(sprite, 0.0f, 0.5f).OnComplete([this] { Explode(); });
//   Tweens::Delay(0.5f, [this] { CreateNewColumn(true); }, true, this);
//
// Every tween uses DefaultEase unless SetEase names another, and runs in scaled game time
// unless SetIgnoreTimeScale is set. See TweenSystem for lifetimes.
namespace engine::Tweens {

inline Tween Move(Transform& transform, const glm::vec3& to, float duration) {
    return TweenSystem::Current().Move(transform, to, duration);
}
inline Tween Scale(Transform& transform, const glm::vec3& to, float duration) {
    return TweenSystem::Current().Scale(transform, to, duration);
}
inline Tween Rotate(Transform& transform, const glm::vec3& euler, float duration,
                    RotateMode mode = RotateMode::Shortest) {
    return TweenSystem::Current().Rotate(transform, euler, duration, mode);
}
template <class T>
Tween Color(T& target, const engine::Color& to, float duration) {
    return TweenSystem::Current().Color(target, to, duration);
}
template <class T>
Tween Fade(T& target, float alpha, float duration) {
    return TweenSystem::Current().Fade(target, alpha, duration);
}
template <class T>
Tween Fill(T& target, float amount, float duration) {
    return TweenSystem::Current().Fill(target, amount, duration);
}
inline Tween Float(float from, float to, float duration, FloatSetter setter,
                   const Object* owner = nullptr) {
    return TweenSystem::Current().Float(from, to, duration, std::move(setter), owner);
}
// Without an owner the call belongs to the current scene and is dropped when it unloads.
inline Tween Delay(float seconds, TweenCallback action, bool ignoreTimeScale = false,
                   const Object* owner = nullptr) {
    return TweenSystem::Current().Delay(seconds, std::move(action), ignoreTimeScale, owner);
}
// Kills every tween of the target without completing them; returns how many.
inline int KillAll(const Transform& target) {
    return TweenSystem::Current().KillAll(target);
}
template <class T>
int KillAll(const T& target) {
    return TweenSystem::Current().KillAll(target);
}

}  // namespace engine::Tweens
