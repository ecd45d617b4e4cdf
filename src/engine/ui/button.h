#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class FieldReader;
class Graphic;

// A control that clicks when a pointer that went down on it comes up on it again. While held
// and over it, its graphic is shaded darker; a button that is not interactable is faded and
// ignores pointers (it still keeps them from what lies behind it).
class Button : public Component, public IPointerHandler {
public:
    static constexpr Color PressedTint{0.75f, 0.75f, 0.75f, 1.0f};
    static constexpr Color DisabledTint{0.75f, 0.75f, 0.75f, 0.5f};

    Signal<> OnClick;
    // Raised for every click of any button, after its own OnClick (a click sound listens here).
    static Signal<Button&>& AnyClick();

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return _pressedPointer >= 0; }
    // Clicks the button as a pointer released on it would (a key that presses it); a button
    // that is not interactable, or not active, does nothing.
    void Click();

    void ReadFields(FieldReader& reader);
    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    bool IsUnder(glm::vec2 screen) const;
    void UpdateLook(bool over);

    Graphic* _target = nullptr;  // the graphic shaded when pressed: the first on the object
    bool _interactable = true;
    int _pressedPointer = -1;
};

}  // namespace engine
