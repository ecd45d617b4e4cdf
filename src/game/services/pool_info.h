#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace game {

// One named pool: the template its copies come from, the scene object they live under, and
// the copies currently available, oldest first.
struct PoolInfo {
    std::string nameType;
    int32_t amount = 0;
    // The shared template asset copies are made from; for a pool started by AddToPool, the
    // template the added object was built from (null for one made in code).
    const engine::Template* templateAsset = nullptr;
    // For a pool started by AddToPool: the first object added, which the pool owns.
    engine::Handle<engine::GameObject> templateObject;
    engine::Handle<engine::GameObject> container;
    std::vector<engine::Handle<engine::GameObject>> pool;

    PoolInfo() = default;
    // Finds the container: the first active scene object named `containerName`, or a new
    // empty object with that name at the scene's root. Pools of one container name share it.
    PoolInfo(std::string nameType, int32_t amount, const engine::Template* templateAsset,
             std::string_view containerName);
    static PoolInfo Create(std::string nameType, int32_t amount,
                           const engine::Template* templateAsset, std::string_view containerName) {
        return PoolInfo(std::move(nameType), amount, templateAsset, containerName);
    }

    // The container object, found or made as above, in the running engine's scene.
    static engine::GameObject& FindOrCreateContainer(std::string_view containerName);
};

}  // namespace game
