/*
 * Copies the stored motion setting into the toggle on waking, then writes each later change back.
 */
#include "game/ui/windows/motion_switch.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "game/persistence/motion_setting.h"

namespace game {

void MotionSwitch::Awake() {
    _toggle = GetGameObject().GetComponent<engine::Toggle>();
    if (!_toggle || !_motion) return;
    // Set before subscribing, so showing the current value is not saved as a choice.
    _toggle->SetIsOn(_motion->Reduced());
    MotionSettingStore* motion = _motion;
    _changed = _toggle->OnValueChanged.Subscribe([motion](bool on) { motion->SetReduced(on); });
}

void MotionSwitch::OnDestroy() {
    _changed.Reset();
}

}  // namespace game
