/*
 * Declares the level-complete window, whose single bound button serves both as its continue button
 * and as its main button.
 */
#pragma once

#include "engine/core/field_reader.h"
#include "engine/ui/button.h"
#include "game/ui/window_base.h"

namespace game {

// A level-complete window whose continue button restarts the scene.
class CompleteWindow : public WindowBase {
public:
    // Has to run before Initialize, which uses the button without a null check.
    void ReadFields(engine::FieldReader& r) { r.Field("_continueButton", _continueButton); }
    void Initialize() override;
    WindowType GetWindowType() const override { return WindowType::CompleteWindow; }
    void Continue();
    void OpenOptions();
    engine::Button* MainButton() const override { return _continueButton; }

private:
    engine::Button* _continueButton = nullptr;
};

}  // namespace game
