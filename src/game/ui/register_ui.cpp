/*
 * Registers the UI's component classes with the engine's type registry, each under a string equal
 * to its class name. Some entries also pass their Construct method to Inject; the others are
 * registered by name alone.
 */
#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/game.h"
#include "game/persistence/best_score.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/stars.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/audio_switch.h"
#include "game/ui/windows/complete_window.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/fail_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/iap_manager.h"
#include "game/ui/windows/key_controls.h"
#include "game/ui/windows/kinds_card.h"
#include "game/ui/windows/motion_switch.h"
#include "game/ui/windows/pause_window.h"
#include "game/ui/windows/pointers_window.h"
#include "game/ui/windows/save_replay_button.h"
#include "game/ui/windows/star_progress.h"
#include "game/ui/windows/tap_to_play_window.h"

namespace game {

void RegisterUiTypes(engine::Engine& engine) {
    // Bound by reference so that the registrations below act on the registry the engine hands out,
    // not on a copy.
    engine::Registry& types = engine.Types();
    types.Component<HUDWindow>("HUDWindow").Inject(&HUDWindow::Construct);
    types.Component<TapToPlayWindow>("TapToPlayWindow").Inject(&TapToPlayWindow::Construct);
    // A window without Inject still gets its data and UI services when UIService creates it,
    // because OpenWindow calls WindowBase::Construct on it. That call is not virtual, so a derived
    // window's own method of the same name does not replace it.
    types.Component<PauseWindow>("PauseWindow");
    types.Component<AudioSwitch>("AudioSwitch").Inject(&AudioSwitch::Construct);
    types.Component<MotionSwitch>("MotionSwitch").Inject(&MotionSwitch::Construct);
    types.Component<CompleteWindow>("CompleteWindow");
    types.Component<FailWindow>("FailWindow");
    types.Component<PointersWindow>("PointersWindow");
    types.Component<DonatWindow>("DonatWindow");
    types.Component<StarProgress>("StarProgress");
    types.Component<KeyControls>("KeyControls").Inject(&KeyControls::Construct);
    types.Component<IAPManager>("IAPManager");
    types.Component<KindsCard>("KindsCard").Inject(&KindsCard::Construct);
    // The name is a literal, so renaming the class leaves the registered name unchanged.
    types.Component<SaveReplayButton>("SaveReplayButton");
}

}  // namespace game
