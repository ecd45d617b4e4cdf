/*
 * Connects the button on its own object to the replay recorder, or hides that object when saving
 * cannot be offered.
 */
#include "game/ui/windows/save_replay_button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/replay/replay_recorder.h"
#include "engine/ui/button.h"

namespace game {

void SaveReplayButton::Awake() {
    engine::GameObject& self = GetGameObject();
    auto* recorder = self.GetEngine().GetSystem<engine::ReplayRecorder>();
    auto* button = self.GetComponent<engine::Button>();
    if (!recorder || !recorder->SavingOffered() || !button) {
        self.SetActive(false);
        return;
    }
    // The handler captures the recorder rather than this component, so the recorder must outlive
    // the subscription.
    _click = button->OnClick.Subscribe([recorder] { recorder->RequestSave(); });
}

}  // namespace game
