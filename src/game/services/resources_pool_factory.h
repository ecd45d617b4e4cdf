#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "game/services/asset_service.h"
#include "game/services/pool_service.h"
#include "game/services/pooled_catalogue.h"

namespace game {

// Gatherable resources handed out by name from pools.
class IResourcesFactory {
public:
    virtual ~IResourcesFactory() = default;
    virtual void Load() = 0;
    virtual void WarmPool() = 0;
    virtual engine::GameObject* Create(std::string_view name) = 0;
    virtual void Release(engine::GameObject& obj, std::string_view name) = 0;
};

// A hundred pooled copies of each resource template under "ResourcesPool". Making the factory
// loads nothing: Load and then WarmPool must be called.
class ResourcesPoolFactory final : public IResourcesFactory {
public:
    static constexpr int Amount = 100;
    static constexpr const char* ContainerName = "ResourcesPool";

    ResourcesPoolFactory(AssetService& assetService, IPoolService& poolService)
        : _assetService(assetService), _poolService(poolService) {}

    void Load() override;
    void WarmPool() override;
    engine::GameObject* Create(std::string_view name) override;
    void Release(engine::GameObject& obj, std::string_view name) override;

    const PooledCatalogue& Resources() const { return _resources; }

private:
    AssetService& _assetService;
    IPoolService& _poolService;
    PooledCatalogue _resources;
};

}  // namespace game
