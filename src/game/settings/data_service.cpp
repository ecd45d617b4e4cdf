/*
 * Fetches the three global settings records by type from one folder and keeps plain pointers to
 * them. The constructor stores each lookup's result as it comes, so a missing record goes
 * unnoticed until CheckRecords runs and turns the null into an error.
 */
#include "game/settings/data_service.h"

#include "engine/core/engine.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "game/services/asset_path.h"
#include "game/services/asset_service.h"

namespace game {

DataService::DataService(AssetService& assetService) {
    _worldSettings =
        assetService.GetObjectByType<game::WorldSettings>(AssetPath::GlobalSettingsPath);
    _planesSettings =
        assetService.GetObjectByType<game::PlanesSettings>(AssetPath::GlobalSettingsPath);
    _uiSettings = assetService.GetObjectByType<game::UISettings>(AssetPath::GlobalSettingsPath);
}

void DataService::CheckRecords() const {
    const std::string folder =
        (engine::Engine::Current().Resources().Root() / AssetPath::GlobalSettingsPath).string();
    // Takes a const void* so that one lambda serves three unrelated record types. The first null
    // throws: with UISettings and PlanesSettings both missing, the message names only UISettings.
    const auto require = [&folder](const void* record, const char* name) {
        if (!record)
            throw engine::ResourceError(folder + ": no file there holds the " + name +
                                        " record (\"type\": \"" + name + "\") that the game needs");
    };
    require(_worldSettings, "WorldSettings");
    require(_uiSettings, "UISettings");
    require(_planesSettings, "PlanesSettings");
}

}  // namespace game
