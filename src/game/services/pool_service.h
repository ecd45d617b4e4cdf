#pragma once

#include <string_view>
#include <vector>

#include "engine/core/container.h"
#include "game/services/pool_info.h"

namespace game {

// Named pools of inactive scene objects, filled up front so that handing one out during play
// costs a list removal, not an instantiation.
class IPoolService {
public:
    virtual ~IPoolService() = default;
    // Makes `info.amount` inactive copies of the template under the container and registers
    // the pool (after all its copies exist).
    virtual void FillPool(PoolInfo info) = 0;
    // Whether any pool is registered.
    virtual bool IsReady() const = 0;
    // Forgets every pool of that name; its objects stay in the scene.
    virtual void ClearPool(std::string_view nameType) = 0;
    // Deactivates `obj` and keeps it in the named pool, starting a pool of it if there is none.
    virtual void AddToPool(engine::GameObject& obj, std::string_view nameType,
                           std::string_view containerName) = 0;
    // An inactive object of the pool, still under its container: the newest pooled one, or a
    // fresh copy when the pool is empty. Null when no pool has that name or nothing can be copied.
    virtual engine::GameObject* GetPoolObject(std::string_view nameType) = 0;
    // Deactivates `obj` and puts it back in the pool (once); with no such pool it only deactivates.
    virtual void ReturnToPool(engine::GameObject& obj, std::string_view nameType) = 0;
    // Destroys every pooled object, every container and the objects pools were started from,
    // and forgets every pool.
    virtual void CleanUp() = 0;
};

// Pools over the scene's container: every copy is instantiated through it, so its marked
// components are injected like any other. Template assets are shared and never destroyed here.
class PoolService final : public IPoolService {
public:
    explicit PoolService(engine::Container& container) : _container(container) {}

    void FillPool(PoolInfo info) override;
    bool IsReady() const override { return !_listOfPool.empty(); }
    void ClearPool(std::string_view nameType) override;
    void AddToPool(engine::GameObject& obj, std::string_view nameType,
                   std::string_view containerName) override;
    engine::GameObject* GetPoolObject(std::string_view nameType) override;
    void ReturnToPool(engine::GameObject& obj, std::string_view nameType) override;
    void CleanUp() override;

    // The registered pools, in order of registration.
    const std::vector<PoolInfo>& Pools() const { return _listOfPool; }

private:
    // The first registered pool of that name, or null.
    PoolInfo* GetByType(std::string_view nameType);
    void CreateNewPoolInfo(engine::GameObject& obj, std::string_view nameType,
                           std::string_view containerName);
    engine::GameObject* MakeCopy(PoolInfo& info);

    engine::Container& _container;
    std::vector<PoolInfo> _listOfPool;
};

}  // namespace game
