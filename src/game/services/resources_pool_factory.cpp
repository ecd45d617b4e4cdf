/*
 * Serves gatherable resources by name from pools. Load builds the catalogue, WarmPool makes one
 * pool per entry, and Create and Release forward to the pool service under the same name.
 */
#include "game/services/resources_pool_factory.h"

#include "game/services/game_resource_type.h"

namespace game {

// Kinds not listed, such as Gold, get no pool here. A template that is not found stays as a null
// entry, whose pool starts empty.
void ResourcesPoolFactory::Load() {
    const auto entry = [this](GameResourceType type, const char* path) {
        return std::make_pair(std::string(EnumTools::GetName(type)),
                              _assetService.GetObjectByName(path));
    };
    // The crystal is filed under the name of its resource kind, K_131.
    _resources = {
        entry(GameResourceType::Wood, "GameResurces/WoodResource"),
        entry(GameResourceType::Stone, "GameResurces/StoneResource"),
        entry(GameResourceType::Plank, "GameResurces/PlankResource"),
        entry(GameResourceType::Iron, "GameResurces/IronResource"),
        entry(GameResourceType::K_131, "GameResurces/CrystalResource"),
    };
}

// Calling this twice registers a second pool per name, which lookups by name do not reach.
void ResourcesPoolFactory::WarmPool() {
    for (const auto& [name, source] : _resources)
        _poolService.FillPool(PoolInfo(name, Amount, source, ContainerName));
}

engine::GameObject* ResourcesPoolFactory::Create(std::string_view name) {
    return _poolService.GetPoolObject(name);
}

void ResourcesPoolFactory::Release(engine::GameObject& obj, std::string_view name) {
    _poolService.ReturnToPool(obj, name);
}

}  // namespace game
