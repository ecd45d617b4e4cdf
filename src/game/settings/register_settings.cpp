/*
 * Ties the settings classes to the names under which the engine's registry knows them as data
 * assets; a data file picks its class by giving that name as its "type".
 */
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/game.h"
#include "game/settings/settings.h"

namespace game {

void RegisterSettingsTypes(engine::Engine& engine) {
    engine::Registry& types = engine.Types();
    types.DataAsset<WorldSettings>("WorldSettings");
    types.DataAsset<UISettings>("UISettings");
    types.DataAsset<PlanesSettings>("PlanesSettings");
    types.DataAsset<CarSettings>("CarSettings");
    types.DataAsset<HealthSettings>("HealthSettings");
    types.DataAsset<TilesMeshSaveSettings>("TilesMeshSaveSettings");
}

}  // namespace game
