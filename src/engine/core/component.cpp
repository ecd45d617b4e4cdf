/*
 * Answers for a component's state and tells the engine when its enabled flag changes.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before the object is live only the flag is stored; Engine::OnComponentAttached reads it
    // later.
    if (!_gameObject->_live || !_gameObject->ActiveInHierarchy()) return;
    Engine& engine = _gameObject->GetEngine();
    if (enabled)
        engine.ActivateComponent(*this);
    else
        engine.DeactivateComponent(*this);
}

}  // namespace engine
