/*
 * Keeps an on/off state and pushes it into the parts that are assigned. A click on the sibling
 * Button goes through Flip, which sets the state, shows it and then notifies listeners; SetIsOn
 * stops before the notification.
 */
#include "engine/ui/toggle.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Toggle::ReadFields(FieldReader& reader) {
    reader.Field("isOn", _isOn);
    reader.Field("track", _track);
    reader.Field("knob", _knob);
    reader.Field("icon", _icon);
    reader.Field("stateLabel", _stateLabel);
    reader.Field("iconOn", _iconOn);
    reader.Field("iconOff", _iconOff);
    reader.Field("trackOnColor", _trackOnColor);
    reader.Field("trackOffColor", _trackOffColor);
    reader.Field("knobTravel", _knobTravel);
    reader.Field("onText", _onText);
    reader.Field("offText", _offText);
}

void Toggle::Awake() {
    _button = GetGameObject().GetComponent<Button>();
    // The callback captures this, so OnDestroy drops the subscription.
    if (_button) _click = _button->OnClick.Subscribe([this] { Flip(); });
    ShowState();
}

void Toggle::OnDestroy() {
    _click.Reset();
}

void Toggle::SetIsOn(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::Flip() {
    SetIsOn(!_isOn);
    // Raised last, so listeners already see the new state and appearance.
    OnValueChanged.Invoke(_isOn);
}

void Toggle::ShowState() {
    if (_knob) {
        glm::vec2 at = _knob->AnchoredPosition();
        // A travel of 20 puts the knob at x = 20 when on and -20 when off; y is kept.
        at.x = _isOn ? _knobTravel : -_knobTravel;
        _knob->SetAnchoredPosition(at);
    }
    if (_track) _track->SetColor(_isOn ? _trackOnColor : _trackOffColor);
    if (_icon) {
        const Sprite* sprite = _isOn ? _iconOn : _iconOff;
        // Without a sprite for this state the icon keeps its current one.
        if (sprite) _icon->SetSprite(sprite);
    }
    if (_stateLabel) _stateLabel->SetText(_isOn ? _onText : _offText);
}

}  // namespace engine
