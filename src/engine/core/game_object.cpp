#include "engine/core/game_object.h"

#include "engine/core/assert.h"
#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    MarkDead();
    for (auto& c : _components) {
        c->_destroyed = true;
        if (c->_listedHooks) _engine->RefreshHooks(*c);  // only an object never torn down
    }
}

void GameObject::SetActive(bool active) {
    SKYLOCK_ASSERT(_engine->OnMainThread(),
                   "an object is (de)activated from another thread than the engine's");
    if (_activeSelf == active) return;
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    UpdateActiveInHierarchy();
    if (_live) PropagateActive(wasActive);
}

void GameObject::UpdateActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    const bool active = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) return;  // and so is every child's
    _activeInHierarchy = active;
    // Re-parenting runs no enable or disable hooks, but what runs each frame changes.
    if (_live)
        for (auto& c : _components) _engine->RefreshHooks(*c);
    for (Transform* child : _transform.Children()) child->GetGameObject().UpdateActiveInHierarchy();
}

// Runs Awake/OnEnable or OnDisable on this subtree after an activation change.
void GameObject::PropagateActive(bool wasActive) {
    const bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive) return;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._destroyed) continue;
        if (nowActive)
            _engine->ActivateComponent(c);
        else
            _engine->DeactivateComponent(c);
    }
    for (Transform* child : _transform.Children()) {
        GameObject& go = child->GetGameObject();
        if (go._activeSelf) go.PropagateActive(wasActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    SKYLOCK_ASSERT(_engine->OnMainThread(),
                   "a component is added from another thread than the engine's");
    component->_gameObject = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    if (_live) _engine->OnComponentAttached(c);
}

}  // namespace engine
