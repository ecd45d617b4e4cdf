/*
 * Turns each call on a handle into a change to the pool slot it names, which the system's next
 * pass reads. Every method checks IsActive first, so a stale handle leaves a slot's next tween
 * alone.
 */
#include "engine/tween/tween.h"

#include <utility>

#include "engine/tween/tween_system.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (IsActive()) _system->HotAt(_index).ease = ease;
    return *this;
}

Tween& Tween::From() {
    if (IsActive()) _system->ApplyFrom(_index);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (IsActive()) {
        TweenSystem::Link& link = _system->LinkAt(_index);
        // A count of -5 is stored as -1, and 0 as 1, so the tween plays at least once.
        link.loops = count < 0 ? InfiniteLoops : (count == 0 ? 1 : count);
        link.loopType = type;
        // Advance finishes a tween by this flag alone, so it must follow every change of loops.
        _system->HotAt(_index).lastCycle = TweenSystem::LastCycle(link);
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (IsActive()) _system->HotAt(_index).ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetRunWhilePaused(bool run) {
    if (IsActive()) _system->HotAt(_index).runWhilePaused = run;
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (IsActive()) {
        TweenCallback& onUpdate = _system->RareAt(_index).onUpdate;
        onUpdate = std::move(callback);
        // An empty callback clears the flag, which keeps Advance from calling it.
        _system->HotAt(_index).hasUpdate = static_cast<bool>(onUpdate);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (IsActive()) _system->SetComplete(_index, callback);
    return *this;
}

Tween& Tween::Pause() {
    if (IsActive()) _system->HotAt(_index).paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (IsActive()) _system->HotAt(_index).paused = false;
    return *this;
}

void Tween::Kill() {
    // Retire only unlinks and marks the slot; the pass releases it later.
    if (IsActive()) _system->Retire(_index);
}

bool Tween::IsActive() const {
    return _system && _system->Running(_index, _generation);
}

bool Tween::IsPlaying() const {
    return IsActive() && !_system->HotAt(_index).paused;
}

}  // namespace engine
