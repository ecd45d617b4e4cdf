/*
 * Enters the app layer's component classes in the engine's type registry, each under its class
 * name as text; Core alone also names a method, Construct, for injection.
 */
#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/app/core.h"
#include "game/app/helper.h"
#include "game/app/installers.h"
#include "game/game.h"
#include "game/persistence/best_score.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/stars.h"
#include "game/services/asset_service.h"
#include "game/settings/data_service.h"
#include "game/ui/i_ui_service.h"

namespace game {

void RegisterAppTypes(engine::Engine& engine) {
    engine::Registry& types = engine.Types();
    // The string is separate from the class name: renaming a class leaves its registered name
    // unchanged.
    types.Component<ServicesInstaller>("ServicesInstaller");
    types.Component<FactoriesInstaller>("FactoriesInstaller");
    types.Component<BootstrapInstaller>("BootstrapInstaller");
    types.Component<BehavioursInstaller>("BehavioursInstaller");
    types.Component<Core>("Core").Inject(&Core::Construct);
    types.Component<Helper>("Helper");
}

}  // namespace game
