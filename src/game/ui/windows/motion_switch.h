#pragma once

#include "engine/core/component.h"
#include "engine/core/subscription.h"

namespace engine {
class Toggle;
}  // namespace engine

namespace game {

class MotionSettingStore;

// Ties a toggle on its object to the reduced-motion setting: the toggle shows whether motion
// is reduced (the player's choice, else the system's preference), and a press keeps the
// choice in its file at once. The pause window carries one.
class MotionSwitch : public engine::Component {
public:
    void Construct(MotionSettingStore& motion) { _motion = &motion; }
    void Awake() override;
    void OnDestroy() override;

    engine::Toggle* GetToggle() const { return _toggle; }

private:
    MotionSettingStore* _motion = nullptr;
    engine::Toggle* _toggle = nullptr;
    engine::Subscription _changed;
};

}  // namespace game
