#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"

namespace engine {
class Font;
class Label;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class Car;
class Cars;
class MotionSettingStore;

// What the player sees in the frame a target is hit, beside the car's own flash: its points
// as "+N" in its kind's colour, rising from where it was hit and fading, and a short shake of
// the view. The numbers are a fixed set of labels made on the scene's first frame, so a hit
// allocates nothing; with more hits at once than numbers, the oldest number is taken again.
class HitFeedback : public engine::Component {
public:
    static constexpr int NumberCount = 6;
    static constexpr float NumberSeconds = 0.9f;
    // How far a number rises over its life, as a share of the screen's height.
    static constexpr float NumberRise = 0.09f;
    static constexpr float ShakeSeconds = 0.15f;
    static constexpr float ShakeAmplitude = 0.05f;  // world units: about 5 px in a 540×960 window

    void ReadFields(engine::FieldReader& r);
    void Construct(MotionSettingStore& motion) { _motion = &motion; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnCarHit(Car& car);

    // What the view's shake adds to the camera now (zero when still).
    glm::vec2 ShakeOffset() const { return _shakeOffset; }
    // Number i, and whether it is showing.
    engine::Label* Number(int i) const { return _numbers[static_cast<size_t>(i)].label; }
    bool IsNumberShown(int i) const { return _numbers[static_cast<size_t>(i)].shown; }

private:
    struct HitNumber {
        engine::GameObject* object = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::Label* label = nullptr;   // the number in the kind's colour
        engine::Label* shadow = nullptr;  // a dark copy under it, to read on any ground
        glm::vec3 anchor{0.0f};           // where in the world it was hit
        double shownAt = 0.0;             // game time of the hit
        bool shown = false;
    };
    void Place(HitNumber& number, double now);
    void Shake(double now);
    bool ReducedMotion() const;

    engine::Handle<Cars> _cars;
    engine::Handle<engine::GameObject> _camera;  // the view that shakes
    const engine::Font* _font = nullptr;
    float _fontSize = 80.0f;
    MotionSettingStore* _motion = nullptr;
    std::array<HitNumber, NumberCount> _numbers{};
    int _next = 0;
    glm::vec3 _cameraRest{0.0f};
    double _shakeFrom = -1.0;
    glm::vec2 _shakeOffset{0.0f};
    engine::Subscription _hitSubscription;
};

}  // namespace game
