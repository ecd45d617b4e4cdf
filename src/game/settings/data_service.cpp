#include "game/settings/data_service.h"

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

}  // namespace game
