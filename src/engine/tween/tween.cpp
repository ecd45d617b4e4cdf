#include "engine/tween/tween.h"

#include <utility>

#include "engine/tween/tween_system.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr) slot->ease = ease;
    return *this;
}

Tween& Tween::From() {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr)
        _system->ApplyFrom(*slot);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr) {
        slot->loops = count < 0 ? InfiniteLoops : (count == 0 ? 1 : count);
        slot->loopType = type;
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr)
        slot->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetRunWhilePaused(bool run) {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr)
        slot->runWhilePaused = run;
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr) {
        slot->onUpdate = std::move(callback);
        slot->hasUpdate = static_cast<bool>(slot->onUpdate);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr)
        slot->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr) slot->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (auto* slot = _system ? _system->Running(_index, _generation) : nullptr)
        slot->paused = false;
    return *this;
}

void Tween::Kill() {
    if (_system && _system->Running(_index, _generation)) _system->Retire(_index);
}

bool Tween::IsActive() const {
    return _system && _system->Running(_index, _generation);
}

bool Tween::IsPlaying() const {
    const auto* slot = _system ? _system->Running(_index, _generation) : nullptr;
    return slot && !slot->paused;
}

}  // namespace engine
