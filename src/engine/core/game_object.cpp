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
    if (_live && wasActive != ActiveInHierarchy()) _engine->PropagateActive(*this, !wasActive);
}

void GameObject::UpdateActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    const bool active = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) return;  // and so is every child's
    _activeInHierarchy = active;
    // What runs each frame follows at once; the enable and disable hooks come after, from
    // the walk of whoever changed the flag or the parent.
    if (_live)
        for (auto& c : _components) _engine->RefreshHooks(*c);
    for (size_t i = 0; i < _transform.ChildCount(); ++i)
        _transform.Child(i)->GetGameObject().UpdateActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    SKYLOCK_ASSERT(_engine->OnMainThread(),
                   "a component is added from another thread than the engine's");
    component->_gameObject = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    if (_destroyPending) {
        c._destroyed = true;
        return;
    }
    if (_live) _engine->OnComponentAttached(c);
}

}  // namespace engine
