/*
 * Files component types by name and by C++ type, and answers lookups of these and of asset types,
 * with nullptr for an unknown one.
 */
#include "engine/core/registry.h"

namespace engine {

ComponentType& Registry::AddComponentType(ComponentType info) {
    // A heap block of its own keeps the address held by both maps and the caller valid while
    // _components grows.
    auto owned = std::make_unique<ComponentType>(std::move(info));
    ComponentType* raw = owned.get();
    _componentsByName[raw->name] = raw;
    _componentsByType[raw->type] = raw;
    _components.push_back(std::move(owned));
    return *raw;
}

const ComponentType* Registry::FindComponent(std::string_view name) const {
    auto it = _componentsByName.find(std::string(name));
    return it == _componentsByName.end() ? nullptr : it->second;
}

const ComponentType* Registry::FindComponent(std::type_index type) const {
    auto it = _componentsByType.find(type);
    return it == _componentsByType.end() ? nullptr : it->second;
}

const AssetType* Registry::FindAsset(std::string_view name) const {
    auto it = _assetsByName.find(std::string(name));
    // The map holds an index because _assets may move as it grows; a later DataAsset call can
    // invalidate this pointer.
    return it == _assetsByName.end() ? nullptr : &_assets[it->second];
}

}  // namespace engine
