/*
 * Creates bound instances on demand and gets components injected before they wake. ResolveRaw runs
 * a binding's make function, which may call back into it for dependencies, then caches the result.
 * Each Instantiate builds a whole tree first, then passes this container to the engine's start-up.
 */
#include "engine/core/container.h"

#include "engine/core/engine.h"
#include "engine/core/object_copy.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"

namespace engine {

Container::~Container() {
    while (!_owned.empty()) _owned.pop_back();
}

void Container::Add(std::type_index type, std::string name, std::function<void*(Container&)> make,
                    void* instance) {
    // Binding a type again replaces its entry, but an instance already made stays owned until the
    // container goes.
    Binding& b = _bindings[type];
    b.name = std::move(name);
    b.make = std::move(make);
    b.instance = instance;
}

void* Container::ResolveRaw(std::type_index type, const std::string& name) {
    auto it = _bindings.find(type);
    if (it == _bindings.end()) throw InjectionError("nothing is bound for " + name);
    Binding& b = it->second;
    if (b.instance) return b.instance;
    // Still set only while this binding's make is running: if A needs B and B needs A, the second
    // request for A lands here.
    if (b.creating) throw InjectionError("the constructors of " + name + " depend on each other");
    b.creating = true;
    void* made = nullptr;
    try {
        made = b.make(*this);
    } catch (...) {
        // Without this reset, a later request would be reported as a cycle instead of trying
        // again.
        _bindings[type].creating = false;
        throw;
    }
    // The map may have grown while dependencies were bound; look the binding up again.
    Binding& after = _bindings[type];
    after.creating = false;
    after.instance = made;
    return made;
}

void Container::Inject(Component& component) {
    const ComponentType* info = _engine.Types().FindComponent(typeid(component));
    // Unregistered types and those without an inject operation are skipped silently.
    if (!info || !info->inject) return;
    try {
        info->inject(component, *this);
    } catch (const InjectionError& e) {
        throw InjectionError(info->name + " on '" + component.GetGameObject().Name() +
                             "': " + e.what());
    }
}

void Container::InjectTree(GameObject& root) {
    // Skips the children too, as the whole branch is going.
    if (root.IsDestroyPending()) return;  // it will never run
    for (auto& c : root.Components()) Inject(*c);
    for (Transform* child : root.GetTransform().Children()) InjectTree(child->GetGameObject());
}

GameObject& Container::Instantiate(const Template& source, Transform* parent) {
    GameObject* root = &source.Build(_engine, parent);
    _engine.StartUp({&root, 1}, this);
    return *root;
}

GameObject& Container::Instantiate(const GameObject& source, Transform* parent) {
    GameObject* root = &BuildCopy(_engine, source, parent);
    _engine.StartUp({&root, 1}, this);
    return *root;
}

GameObject& Container::Instantiate(const Template& source, const glm::vec3& position,
                                   Transform* parent) {
    GameObject* root = &source.Build(_engine, parent);
    // Placed before start-up, so the creation hooks already see the final position.
    root->GetTransform().SetPosition(position);
    _engine.StartUp({&root, 1}, this);
    return *root;
}

}  // namespace engine
