#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/subscription.h"

namespace engine {

class Button;
class FieldReader;
class Image;
class Label;
class RectTransform;
class Sprite;

// A switch with two states, pressed through the Button on its own object: each click flips it
// and raises OnValueChanged. It shows its state itself, with whichever of these parts it is
// given: the knob sits at the right end of its travel when on and at the left end when off,
// the track takes its on or off colour, the icon its on or off sprite, and the state label
// reads the on or off text.
class Toggle : public Component {
public:
    // The state after a click.
    Signal<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Sets the state and shows it, without raising OnValueChanged (showing a saved setting).
    void SetIsOn(bool on);
    // What a click does: flips the state and raises OnValueChanged.
    void Flip();
    Button* GetButton() const { return _button; }
    RectTransform* Knob() const { return _knob; }
    Label* StateLabel() const { return _stateLabel; }

    void ReadFields(FieldReader& reader);
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowState();

    bool _isOn = true;
    Button* _button = nullptr;
    Image* _track = nullptr;
    RectTransform* _knob = nullptr;
    Image* _icon = nullptr;
    Label* _stateLabel = nullptr;
    const Sprite* _iconOn = nullptr;
    const Sprite* _iconOff = nullptr;
    Color _trackOnColor{0.16f, 0.55f, 0.25f, 1.0f};
    Color _trackOffColor{0.35f, 0.38f, 0.44f, 1.0f};
    float _knobTravel = 0.0f;  // reference pixels from the track's middle to either end
    std::string _onText = "On";
    std::string _offText = "Off";
    Subscription _click;
};

}  // namespace engine
