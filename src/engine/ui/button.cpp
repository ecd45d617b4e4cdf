/*
 * Turns pointer events into clicks and keeps the graphic's tint in step with them. A press holds
 * one pointer id, and drags and releases of other pointers are ignored until it ends. A release
 * clicks only if the UI system still finds this button under the pointer.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

Signal<Button&>& Button::AnyClick() {
    static Signal<Button&> signal;
    return signal;
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Forgets the held pointer, so its release does not click even if the button is interactable
    // again by then.
    if (!interactable) _pressedPointer = -1;
    UpdateLook(false);
}

void Button::ReadFields(FieldReader& reader) {
    reader.Field("interactable", _interactable);
}

void Button::Awake() {
    _target = GetGameObject().GetComponent<Graphic>();
    UpdateLook(false);
}

void Button::OnDisable() {
    _pressedPointer = -1;
    UpdateLook(false);
}

bool Button::IsUnder(glm::vec2 screen) const {
    auto* ui = GetGameObject().GetEngine().GetSystem<UiSystem>();
    return ui && ui->HandlerAt(screen) == this;
}

void Button::UpdateLook(bool pressed) {
    if (!_target) return;
    _target->SetTint(!_interactable ? DisabledTint : pressed ? PressedTint : Color{1, 1, 1, 1});
}

void Button::OnPointerDown(const PointerEvent& event) {
    if (!_interactable || _pressedPointer >= 0) return;
    _pressedPointer = event.pointerId;
    UpdateLook(true);
}

void Button::OnDrag(const PointerEvent& event) {
    if (event.pointerId != _pressedPointer) return;
    UpdateLook(IsUnder(event.position));
}

void Button::OnPointerUp(const PointerEvent& event) {
    if (event.pointerId != _pressedPointer) return;
    // Cleared before Click, so handlers already see the button as not pressed.
    _pressedPointer = -1;
    UpdateLook(false);
    if (_interactable && IsUnder(event.position)) Click();
}

void Button::Click() {
    if (!_interactable || !GetGameObject().ActiveInHierarchy()) return;
    // An OnClick handler may destroy this button; the handle then tests false and AnyClick is
    // skipped.
    Handle<Button> self(this);
    OnClick.Invoke();
    if (self) AnyClick().Invoke(*this);
}

}  // namespace engine
