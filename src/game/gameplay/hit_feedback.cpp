/*
 * Shows the result of each car hit: a points number that pops up, rises and fades at the spot, and
 * a brief camera wobble. Start builds the labels and subscribes to the cars' hit signal; OnCarHit
 * then fills one label slot and starts the shake. Update carries both effects forward from the
 * time stored at the hit, so nothing accumulates from frame to frame. With reduced motion on,
 * numbers still appear and fade, but they neither rise nor pop, and a hit starts no shake.
 */
#include "game/gameplay/hit_feedback.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/screen.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars.h"
#include "game/persistence/motion_setting.h"
#include "game/settings/settings.h"

namespace game {

namespace {

// The numbers stand a little above the hit, clear of the crosshair's centre.
constexpr float NumberLift = 0.55f;  // world units
// The shadow's offset under a number, in reference pixels.
constexpr glm::vec2 ShadowOffset{5.0f, -5.0f};
const engine::Color ShadowColor{0.05f, 0.05f, 0.08f, 0.75f};

}  // namespace

void HitFeedback::ReadFields(engine::FieldReader& r) {
    r.Field("_cars", _cars);
    r.Field("_camera", _camera);
    r.Field("_font", _font);
    r.Field("_fontSize", _fontSize);
}

void HitFeedback::Start() {
    // Made here rather than as the scene wakes: objects made then would join the scene's
    // start-up walk a second time.
    engine::Engine& engine = GetGameObject().GetEngine();
    for (int i = 0; i < NumberCount; ++i) {
        HitNumber& n = _numbers[static_cast<size_t>(i)];
        engine::GameObject& shadow = engine.CreateObject("Hit number", &GetTransform());
        n.object = &shadow;
        n.rect = &shadow.AddComponent<engine::RectTransform>();
        n.rect->SetSizeDelta({360.0f, 140.0f});
        n.shadow = &shadow.AddComponent<engine::Label>();
        engine::GameObject& face = engine.CreateObject("Face", &shadow.GetTransform());
        // The face is a child of the shadow, so moving, scaling or hiding the shadow object
        // carries both labels. The negated offset puts the face 5 pixels left of and 5 above its
        // shadow.
        auto& faceRect = face.AddComponent<engine::RectTransform>();
        faceRect.Stretch();
        faceRect.SetAnchoredPosition(-ShadowOffset);
        n.label = &face.AddComponent<engine::Label>();
        for (engine::Label* l : {n.shadow, n.label}) {
            l->SetFont(_font);
            l->SetFontSize(_fontSize);
            l->SetAlignment(engine::Label::Alignment::Center);
            l->SetText("+0");
        }
        n.shadow->SetColor(ShadowColor);
        shadow.SetActive(false);
    }
    // The shake adds its offset to this stored rest position, not to the current one, so repeated
    // hits can't push the camera away.
    if (_camera) _cameraRest = _camera->GetTransform().LocalPosition();
    if (_cars) _hitSubscription = _cars->CarHit.Subscribe([this](Car& car) { OnCarHit(car); });
}

// The handler captures this component, so the subscription must not outlive it.
void HitFeedback::OnDestroy() {
    _hitSubscription.Reset();
}

bool HitFeedback::ReducedMotion() const {
    return _motion && _motion->Reduced();
}

void HitFeedback::OnCarHit(Car& car) {
    const double now = GetGameObject().GetEngine().Time().time;
    HitNumber& n = _numbers[static_cast<size_t>(_next)];
    // Slots are taken in a ring: after index 5 comes 0, even if that number is still showing.
    _next = (_next + 1) % NumberCount;
    const int32_t points = car.carSettings ? car.carSettings->PointsAmount() : 0;
    char text[16];
    // A negative value brings its own minus sign, and zero shows as "+0". The longest 32-bit value
    // needs 12 characters with its terminator, so 16 are enough.
    std::snprintf(text, sizeof text, points < 0 ? "%d" : "+%d", points);
    n.label->SetText(text);
    n.shadow->SetText(text);
    n.label->SetColor(car.carSettings ? car.carSettings->KindColor() : engine::Color{1, 1, 1, 1});
    n.anchor = car.GetTransform().Position() + glm::vec3(0.0f, NumberLift, 0.0f);
    n.shownAt = now;
    n.shown = true;
    n.object->SetActive(true);
    // Placed at once, so that a reused slot doesn't appear with the position, scale or shadow fade
    // of its previous hit.
    Place(n, now);
    if (!ReducedMotion()) {
        _shakeFrom = now;
        Shake(now);
    }
}

void HitFeedback::Update() {
    const double now = GetGameObject().GetEngine().Time().time;
    for (HitNumber& n : _numbers)
        if (n.shown) Place(n, now);
    Shake(now);
}

void HitFeedback::Place(HitNumber& n, double now) {
    const float age = static_cast<float>(now - n.shownAt);
    // Leaving here at the full age also keeps t below 1 for the curves that follow.
    if (age >= NumberSeconds) {
        n.shown = false;
        n.object->SetActive(false);
        return;
    }
    const float t = age / NumberSeconds;
    const bool still = ReducedMotion();
    // Rises quickly, then eases to a stop; holds its colour, then fades over the second half.
    const float rise = still ? 0.0f : 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    // Full until t = 0.45, then linear to zero: at t = 0.725 alpha is 0.5.
    const float alpha = t < 0.45f ? 1.0f : 1.0f - (t - 0.45f) / 0.55f;
    // A pop as it appears: large on the hit, its own size a tenth of a second later.
    const float pop = still ? 1.0f : 1.0f + 0.45f * std::max(0.0f, 1.0f - age / 0.1f);
    // The anchor is projected anew each time, so the number keeps to its place in the world while
    // the view moves. Without a main camera it stays where it was on screen but still fades.
    if (engine::Camera* camera = engine::Camera::Main()) {
        const glm::vec3 screen = camera->WorldToScreenPoint(n.anchor);
        n.rect->SetScreenPosition(
            {screen.x,
             screen.y + rise * NumberRise * static_cast<float>(engine::Screen::Height())});
    }
    n.object->GetTransform().SetLocalScale(glm::vec3(pop, pop, 1.0f));
    n.label->SetColor(n.label->GetColor().WithAlpha(alpha));
    // Scaled from the constant colour, not the label's current one, or the fade would compound
    // each frame.
    n.shadow->SetColor(ShadowColor.WithAlpha(ShadowColor.a * alpha));
}

void HitFeedback::Shake(double now) {
    glm::vec2 offset{0.0f};
    const float age = static_cast<float>(now - _shakeFrom);
    // A negative start time means no shake is running.
    if (_shakeFrom >= 0.0 && age < ShakeSeconds) {
        // A fixed, quickly dying wobble (no random draw: a run's course stays its seed's).
        const float k = 1.0f - age / ShakeSeconds;
        const float w = 2.0f * std::numbers::pi_v<float> * age;
        offset = ShakeAmplitude * k * glm::vec2(std::cos(w * 27.0f), std::sin(w * 33.0f + 1.1f));
    } else {
        _shakeFrom = -1.0;
    }
    // Skips the camera write while the view is at rest. The first call after the shake ends still
    // passes, with a zero offset, and puts the camera back.
    if (offset == _shakeOffset) return;
    _shakeOffset = offset;
    if (_camera) _camera->GetTransform().SetLocalPosition(_cameraRest + glm::vec3(offset, 0.0f));
}

}  // namespace game
