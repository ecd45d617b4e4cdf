#pragma once

#include "engine/core/component.h"
#include "engine/core/subscription.h"

namespace game {

// "Save replay" in a window: hands the run so far to the player as a replay file (the web
// version downloads it). It sits on a button, and shows only where the program offers saving.
class SaveReplayButton : public engine::Component {
public:
    void Awake() override;

private:
    engine::Subscription _click;
};

}  // namespace game
