/*
 * Copies a live object tree by recording which source each new object and component stands for,
 * then reading the components' fields from the sources in memory instead of from a file. One
 * TreeCopy serves one BuildCopy call: Build fills its two lists, and CopyFields and the Copied
 * lookups then rely on them, so they are complete only once the outermost Build has returned. The
 * same TreeCopy is handed to each reader twice, as the map for references and as the field
 * context.
 */
#include "engine/core/object_copy.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/registry.h"
#include "engine/core/type_name.h"

namespace engine {

namespace {

// A copy's object tree is a few objects: lists beat maps here.
class TreeCopy : public CopyMap, public FieldContext {
public:
    explicit TreeCopy(const GameObject& root) : _name("a copy of '" + root.Name() + "'") {}

    // An object outside the copied tree comes back unchanged, so the copy shares it with the
    // source; null is never in the list and stays null.
    GameObject* Copied(GameObject* source) const override {
        for (const auto& [from, to] : _objects)
            if (from == source) return to;
        return source;
    }
    Component* Copied(Component* source) const override {
        for (const Fields& f : _components)
            if (f.source == source) return f.copy;
        return source;
    }
    const std::string& FileName() const override { return _name; }
    GameObject* ObjectById(std::string_view) override { return nullptr; }
    Asset* AssetByPath(std::string_view) override { return nullptr; }

    // Before anything is made, so that a tree that cannot be copied leaves nothing behind.
    void CheckTypes(Engine& engine, const GameObject& source) const {
        for (const auto& owned : source.Components()) {
            const Component& c = *owned;
            // typeid gives the most derived class, so a class derived from a registered one needs
            // its own registration.
            if (!c.IsDestroyPending() && !engine.Types().FindComponent(typeid(c)))
                throw std::logic_error(_name + ": its component " + TypeName(typeid(c)) +
                                       " is of no registered type, so it cannot be copied");
        }
        for (const Transform* child : source.GetTransform().Children())
            CheckTypes(engine, child->GetGameObject());
    }

    GameObject& Build(Engine& engine, const GameObject& source, Transform* parent) {
        GameObject& copy = engine.CreateDormant(source.Name());
        Transform& t = copy.GetTransform();
        if (parent) t.SetParent(parent, false);
        const Transform& from = source.GetTransform();
        t.SetLocalPosition(from.LocalPosition());
        t.SetLocalRotation(from.LocalRotation());
        t.SetLocalScale(from.LocalScale());
        copy.SetActive(source.ActiveSelf());
        _objects.emplace_back(const_cast<GameObject*>(&source), &copy);
        for (const auto& owned : source.Components()) {
            Component& c = *owned;
            if (c.IsDestroyPending()) continue;
            // Not null, since CheckTypes has already refused a tree with an unregistered type;
            // Build relies on that check having run.
            const ComponentType* type = engine.Types().FindComponent(typeid(c));
            Component& made = type->add(copy);
            made.SetEnabled(c.Enabled());
            _components.push_back({&c, &made, type});
        }
        for (const Transform* child : from.Children())
            if (!child->GetGameObject().IsDestroyPending())
                Build(engine, child->GetGameObject(), &t);
        return copy;
    }

    // After the whole tree exists, so that references to any of it map onto the copy.
    void CopyFields() {
        for (const Fields& f : _components) {
            // Of a type without fields, only the enabled flag is carried over, which Build has
            // done.
            if (!f.type->readFields) continue;
            // The casts to void pointers give the start of the most derived object, which is where
            // the type's size counts from. If the Component part lay 16 bytes into a 96-byte type,
            // 96 bytes from the plain pointer would run 16 bytes past the end.
            const FieldCopy copy{static_cast<const char*>(dynamic_cast<const void*>(f.source)),
                                 static_cast<char*>(dynamic_cast<void*>(f.copy)), f.type->size,
                                 this};
            const FieldPath path(f.type->name);
            FieldReader reader(copy, *this, path);
            f.type->readFields(*f.copy, reader);
        }
    }

private:
    struct Fields {
        Component* source;
        Component* copy;
        const ComponentType* type;
    };
    std::string _name;
    std::vector<std::pair<GameObject*, GameObject*>> _objects;
    std::vector<Fields> _components;
};

}  // namespace

GameObject& BuildCopy(Engine& engine, const GameObject& source, Transform* parent) {
    TreeCopy copy(source);
    copy.CheckTypes(engine, source);
    GameObject& root = copy.Build(engine, source, parent);
    try {
        copy.CopyFields();
    } catch (...) {
        engine.Destroy(root);  // never live: it goes at the frame's end without a hook
        throw;
    }
    return root;
}

}  // namespace engine
