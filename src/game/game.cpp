/*
 * Connects the game to the engine: it registers the game's types and scene list, checks windows
 * and font before play, and reports whether a level is running by asking the HUD window.
 */
#include "game/game.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "game/services/asset_service.h"
#include "game/ui/windows/hud_window.h"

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

void CheckGameResources(engine::Engine& engine) {
    AssetService().CheckWindows({WindowType::TapToPlayWindow, WindowType::Pointer, WindowType::HUD,
                                 WindowType::Pause, WindowType::DonatWindow});
    if (auto* render = engine.GetSystem<engine::RenderSystem>()) render->RequireDefaultFont();
}

bool LevelInPlay(const engine::Engine& engine) {
    const HUDWindow* hud = engine.FindObjectOfType<HUDWindow>();
    // With no HUD window found, the answer is false rather than an error.
    return hud && hud->InPlay();
}

}  // namespace game
