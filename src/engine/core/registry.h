#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

namespace engine {

// How a component type is built from a resource file and injected by a container.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    size_t size = 0;  // of the whole component, for copies of live ones
    std::function<Component&(GameObject&)> add;
    std::function<void(Component&, FieldReader&)> readFields;  // empty: the type has no fields
    std::function<void(Component&, Container&)> inject;        // empty: not marked for injection
};

// How a data asset type (a settings record, a catalogue) is built from a resource file.
struct AssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Asset>()> create;
    std::function<void(Asset&, FieldReader&)> readFields;
};

template <class T>
class ComponentTypeBuilder;

// The names by which resource files refer to component and asset types.
class Registry {
public:
    // Registers component type T under `name`; its ReadFields(FieldReader&), if it has one,
    // reads its fields. Chain .Inject(&T::Construct) to mark it for injection.
    template <class T>
    ComponentTypeBuilder<T> Component(std::string name);

    // Registers data asset type T under `name` (its "type" in the file).
    template <class T>
    void DataAsset(std::string name) {
        AssetType info;
        info.type = typeid(T);
        info.create = [] { return std::make_unique<T>(); };
        if constexpr (ReadableRecord<T>)
            info.readFields = [](Asset& a, FieldReader& r) { static_cast<T&>(a).ReadFields(r); };
        _assetsByName[name] = _assets.size();
        info.name = std::move(name);
        _assets.push_back(std::move(info));
    }

    const ComponentType* FindComponent(std::string_view name) const;
    // Every registered component type, in the order of registration.
    const std::vector<std::unique_ptr<ComponentType>>& ComponentTypes() const {
        return _components;
    }
    const ComponentType* FindComponent(std::type_index type) const;
    const AssetType* FindAsset(std::string_view name) const;

    ComponentType& AddComponentType(ComponentType info);

private:
    std::vector<std::unique_ptr<ComponentType>> _components;
    std::unordered_map<std::string, ComponentType*> _componentsByName;
    std::unordered_map<std::type_index, ComponentType*> _componentsByType;
    std::vector<AssetType> _assets;
    std::unordered_map<std::string, size_t> _assetsByName;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& info) : _info(info) {}
    // Marks the type for injection: the container calls `construct` with resolved services.
    template <class C, class... Args>
    ComponentTypeBuilder& Inject(void (C::*construct)(Args...));

private:
    ComponentType& _info;
};

template <class T>
ComponentTypeBuilder<T> Registry::Component(std::string name) {
    ComponentType info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.size = sizeof(T);
    info.add = [](GameObject& go) -> engine::Component& { return go.AddComponent<T>(); };
    if constexpr (ReadableRecord<T>)
        info.readFields = [](engine::Component& c, FieldReader& r) {
            static_cast<T&>(c).ReadFields(r);
        };
    return ComponentTypeBuilder<T>(AddComponentType(std::move(info)));
}

template <class T>
template <class C, class... Args>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Inject(void (C::*construct)(Args...)) {
    _info.inject = [construct](engine::Component& c, Container& container) {
        // Braced initialisation resolves the services left to right.
        std::tuple<std::remove_cvref_t<Args>&...> services{
            container.Resolve<std::remove_cvref_t<Args>>()...};
        std::apply([&](auto&... s) { (static_cast<T&>(c).*construct)(s...); }, services);
    };
    return *this;
}

}  // namespace engine
