#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "game/services/asset_service.h"
#include "game/services/pool_service.h"
#include "game/services/pooled_catalogue.h"

namespace game {

// Creatures handed out by name from pools.
class IEntityFactory {
public:
    virtual ~IEntityFactory() = default;
    // Fetches the catalogue's templates.
    virtual void Load() = 0;
    // Fills one pool per template, in catalogue order.
    virtual void WarmPool() = 0;
    // An inactive pooled copy (made on demand when its pool is empty); null for an unknown name.
    virtual engine::GameObject* Create(std::string_view name) = 0;
    virtual void Release(engine::GameObject& obj, std::string_view name) = 0;
};

// Ten pooled copies each of "Entities/Cryper" and "Entities/Bear", under "EntitiesPool";
// loaded and pooled as soon as the factory is made.
class EntityPoolFactory final : public IEntityFactory {
public:
    static constexpr int Amount = 10;
    static constexpr const char* ContainerName = "EntitiesPool";
    static constexpr const char* CryperEntity = "Entities/Cryper";
    static constexpr const char* BearEntity = "Entities/Bear";
    static constexpr const char* HeroEntity = "Entities/Hero";  // known, not pooled

    EntityPoolFactory(AssetService& assetService, IPoolService& poolService);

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
