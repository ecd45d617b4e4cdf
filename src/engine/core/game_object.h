#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/recycled_storage.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
class Template;

// An object's components, in recycled storage.
using ComponentList =
    std::vector<std::unique_ptr<Component>, RecyclingAllocator<std::unique_ptr<Component>>>;

// A scene object: a name, an active flag, a transform and components.
class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Engine& GetEngine() const { return *_engine; }

    // The object's own flag.
    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every parent active (kept up to date as flags and parents change).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Adds a component; on an active live object its Awake and OnEnable run at once. An object
    // being destroyed takes none: what is added to it is destroyed with it and runs no hooks.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first component of exactly or derived from T, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    // The first T on this object or, depth first, on its children (active or not).
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        for (Transform* child : _transform.Children())
            child->GetGameObject().GetComponentsInChildren(out);
    }
    const ComponentList& Components() const { return _components; }

    // Scheduled for destruction at the end of this frame.
    bool IsDestroyPending() const { return _destroyPending; }
    // A prototype is the inspectable copy of a template: it never runs hooks or updates.
    bool IsPrototype() const { return _prototype; }
    // The template this object is the root of a copy of; null for objects made in code and
    // for objects of a scene file.
    const Template* SourceTemplate() const { return _sourceTemplate; }

private:
    friend class Engine;
    friend class Component;
    friend class Template;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    // Brings the cached activity of this subtree up to date after its flag or parent changed.
    void UpdateActiveInHierarchy();

    Engine* _engine;
    std::string _name;
    Transform _transform;
    ComponentList _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _tornDown = false;    // its destruction hooks have run
    bool _persistent = false;  // survives scene loads (roots only)
    bool _prototype = false;
    const Template* _sourceTemplate = nullptr;
    bool _live = false;  // the engine runs its hooks (set once its creation is complete)
};

}  // namespace engine
