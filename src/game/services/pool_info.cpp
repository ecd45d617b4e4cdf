/*
 * Builds the record for one pool and resolves its container in the current engine's scene.
 */
#include "game/services/pool_info.h"

#include "engine/core/engine.h"

namespace game {

PoolInfo::PoolInfo(std::string nameType, int32_t amount, const engine::Template* templateAsset,
                   std::string_view containerName)
    : nameType(std::move(nameType)),
      amount(amount),
      templateAsset(templateAsset),
      container(&FindOrCreateContainer(containerName)) {}

engine::GameObject& PoolInfo::FindOrCreateContainer(std::string_view containerName) {
    engine::Engine& engine = engine::Engine::Current();
    // Looking before creating lets pools share a container; a deactivated one is not found, so
    // another is made.
    if (engine::GameObject* found = engine.Find(containerName)) return *found;
    return engine.CreateObject(std::string(containerName));
}

}  // namespace game
