#include "game/game.h"

#include "engine/core/engine.h"

namespace game {

void InstallGame(engine::Engine& engine) {
    RegisterSettingsTypes(engine);
    RegisterServiceTypes(engine);
    RegisterAppTypes(engine);
    RegisterUiTypes(engine);
    RegisterGameplayTypes(engine);
    RegisterAudioTypes(engine);
    engine.Scenes().SetBuildList({"Game", "Demo"});
}

}  // namespace game
