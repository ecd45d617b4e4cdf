/*
 * Hands out creatures by name, forwarding each request to the pool service. The enum name is both
 * catalogue key and pool name, so Create and Release need exactly that spelling.
 */
#include "game/services/entity_pool_factory.h"

#include "game/services/entity_type.h"

namespace game {

EntityPoolFactory::EntityPoolFactory(AssetService& assetService, IPoolService& poolService)
    : _assetService(assetService), _poolService(poolService) {
    // Load must come first, since WarmPool walks the catalogue it fills; the other order would
    // register no pools.
    Load();
    WarmPool();
}

void EntityPoolFactory::Load() {
    _resources = {
        {std::string(EnumTools::GetName(EntityType::Cryper)),
         _assetService.GetObjectByName(CryperEntity)},
        {std::string(EnumTools::GetName(EntityType::Bear)),
         _assetService.GetObjectByName(BearEntity)},
    };
}

void EntityPoolFactory::WarmPool() {
    for (const auto& [name, source] : _resources)
        _poolService.FillPool(PoolInfo(name, Amount, source, ContainerName));
}

engine::GameObject* EntityPoolFactory::Create(std::string_view name) {
    return _poolService.GetPoolObject(name);
}

void EntityPoolFactory::Release(engine::GameObject& obj, std::string_view name) {
    _poolService.ReturnToPool(obj, name);
}

}  // namespace game
