#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "game/app/installers.h"
#include "game/game.h"

namespace game {

void RegisterAppTypes(engine::Engine& engine) {
    engine::Registry& types = engine.Types();
    types.Component<ServicesInstaller>("ServicesInstaller");
    types.Component<FactoriesInstaller>("FactoriesInstaller");
    types.Component<BootstrapInstaller>("BootstrapInstaller");
    types.Component<BehavioursInstaller>("BehavioursInstaller");
}

}  // namespace game
