// What a hit looks like, frame by frame, in the real game: the flash, the rising "+N" in the
// kind's colour and the shake in the frame of the hit; the score counting up when the car is
// removed; the wreck of the kind and the scorch mark the explosion leaves. Reduced motion
// keeps the information and drops the movement.

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/explosion.h"
#include "game/gameplay/hit_feedback.h"
#include "game/gameplay/title_screen.h"
#include "game/persistence/motion_setting.h"
#include "game/settings/settings.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "support/game_scene.h"
#include "support/level_run.h"

using namespace game;
using support::LevelRun;

namespace {

struct Hit {
    Car* car = nullptr;
    const CarSettings* kind = nullptr;
    glm::quat rotation{1, 0, 0, 0};
};

// Drags the view until the crosshair rests on the first car of the column and the lock hits
// it; returns in the frame of the hit, with that frame drawn.
Hit DragOntoTheFirstCarUntilItIsHit(LevelRun& run) {
    Cars& cars = run.Get<Cars>();
    CameraMover& camera = run.Get<CameraMover>();
    Hit hit;
    if (cars.TempColumn().empty()) return hit;
    engine::Handle<Car> target(cars.TempColumn()[0]);
    glm::vec2 finger{270.0f, 300.0f};
    run.Input().QueuePointerDown(0, finger);
    for (int frames = 0; target && !target->IsKilled() && frames < 600; ++frames) {
        const glm::vec3 car = target->GetTransform().Position();
        finger += glm::vec2(car) - camera.CursorPosition();  // the drag's pixels are world units
        run.Input().QueuePointerMove(0, finger);
        run.Runner().Step();
    }
    run.Input().QueuePointerUp(0, finger);
    if (target && target->IsKilled()) {
        hit.car = target.Get();
        hit.kind = target->carSettings;
        hit.rotation = target->GetTransform().Rotation();
    }
    return hit;
}

// The shown number's height over the place of the hit, in screen pixels.
float NumberHeight(const HitFeedback& feedback, glm::vec3 at) {
    const engine::Transform* number = feedback.Number(0)->GetTransform().Parent();
    const auto* rect = number->GetGameObject().GetComponent<engine::RectTransform>();
    return rect->ScreenPosition().y - engine::Camera::Main()->WorldToScreenPoint(at).y;
}

TEST(HitFeedbackTest, TheHitShowsInItsFrameAndTheExplosionLeavesTheKindsWreck) {
    LevelRun run(support::RealGame());
    support::TapPlay(run);
    Cars& cars = run.Get<Cars>();
    // Every car is drawn as its kind.
    for (const Car* car : support::Column(cars)) {
        ASSERT_NE(car->carSettings, nullptr);
        EXPECT_EQ(car->BodyRenderer()->GetSprite(), car->carSettings->WholeCar());
        EXPECT_EQ(car->LightsRenderer()->GetSprite(), car->carSettings->Lights());
        EXPECT_EQ(car->TrackRenderer()->GetSprite(), car->carSettings->Track());
    }
    auto& feedback = run.Get<HitFeedback>();
    engine::Transform& view = engine::Camera::Main()->GetTransform();
    const glm::vec3 rest = view.LocalPosition();

    const Hit hit = DragOntoTheFirstCarUntilItIsHit(run);
    ASSERT_NE(hit.car, nullptr) << "no hit";
    ASSERT_NE(hit.kind, nullptr);
    const glm::vec3 at = hit.car->GetTransform().Position() + glm::vec3(0, 0.55f, 0);
    // The frame of the hit: the flash at full, the kind's points in its colour, the view off
    // its rest.
    EXPECT_FLOAT_EQ(hit.car->FlashRenderer()->GetColor().a, 1.0f);
    ASSERT_TRUE(feedback.IsNumberShown(0));
    EXPECT_EQ(feedback.Number(0)->Text(), "+" + std::to_string(hit.kind->PointsAmount()));
    EXPECT_EQ(feedback.Number(0)->GetColor(), hit.kind->KindColor());
    EXPECT_NE(feedback.ShakeOffset(), glm::vec2(0.0f));
    EXPECT_NE(view.LocalPosition(), rest);
    const float startHeight = NumberHeight(feedback, at);

    run.Runner().StepSeconds(HitFeedback::ShakeSeconds + 0.02f);
    EXPECT_EQ(feedback.ShakeOffset(), glm::vec2(0.0f));
    EXPECT_EQ(view.LocalPosition(), rest);  // the shake ends where the view stood
    EXPECT_LT(hit.car->FlashRenderer()->GetColor().a, 0.05f);
    EXPECT_GT(NumberHeight(feedback, at), startHeight + 20.0f);  // rising
    const glm::vec3 carAt = hit.car->GetTransform().Position();

    // The removal, 0.6 s after the hit: the score counts up to the points and pulses; the
    // explosion leaves the kind's wreck, turned as the car stood, on a scorch mark.
    HUDWindow& hud = run.Get<HUDWindow>();
    run.Runner().StepSeconds(0.45f);
    EXPECT_EQ(hud.Score(), hit.kind->PointsAmount());
    EXPECT_GT(hud.ScoreLabel()->GetTransform().LocalScale().x, 1.0f);
    Explosion* explosion = run.Engine().FindObjectOfType<Explosion>();
    ASSERT_NE(explosion, nullptr);
    EXPECT_NEAR(explosion->GetTransform().Position().x, carAt.x, 0.5f);
    EXPECT_EQ(explosion->Wreck()->GetSprite(), hit.kind->BrokenCar());
    EXPECT_TRUE(explosion->Wreck()->Enabled());
    EXPECT_NEAR(glm::dot(explosion->Wreck()->GetTransform().Rotation(), hit.rotation), 1.0f, 0.05f);
    run.Runner().StepSeconds(HitFeedback::NumberSeconds);
    EXPECT_FALSE(feedback.IsNumberShown(0));
    EXPECT_EQ(hud.ScoreLabel()->Text(), std::to_string(hit.kind->PointsAmount()));
    EXPECT_FLOAT_EQ(hud.ScoreLabel()->GetTransform().LocalScale().x, 1.0f);
    // The scorch is still there a second after the explosion, and gone after its fade.
    const float scorch = explosion->Scorch()->GetColor().a;
    EXPECT_GT(scorch, 0.3f);
    run.Runner().StepSeconds(3.5f);
    EXPECT_FALSE(explosion->GetGameObject().ActiveSelf());
}

// Reduced motion drops what moves (the shake, the rise and pop of the numbers, the pulses of
// the score, the countdown and PLAY, the title's drift) and keeps what tells (the flash, the
// number itself, the count-up, the red countdown).
TEST(HitFeedbackTest, ReducedMotionDropsTheMovementAndKeepsTheInformation) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        support::LevelOptions options = support::RealGame();
        options.loadNow = false;
        LevelRun run(options);
        storagetest::Spit(run.folder / "MotionSetting",
                          reduced ? R"({"_reducedMotion":true})" : R"({"_reducedMotion":false})");
        run.LoadScene();
        run.Runner().StepSeconds(0.6f);
        // The title: the ground's drift and PLAY's pulse.
        auto& title = run.Get<TitleScreen>();
        auto& tap = run.Get<TapToPlayWindow>();
        const glm::vec3 ground = run.Engine().Find("Ground")->GetTransform().Position();
        run.Runner().StepSeconds(0.5f);
        EXPECT_TRUE(title.IsShown());
        EXPECT_EQ(run.Engine().Find("Ground")->GetTransform().Position() == ground, reduced);
        EXPECT_EQ(tap.PlayButton()->GetTransform().LocalScale().x == 1.0f, reduced);
        support::Tap(run, *tap.PlayButton());

        auto& feedback = run.Get<HitFeedback>();
        const Hit hit = DragOntoTheFirstCarUntilItIsHit(run);
        ASSERT_NE(hit.car, nullptr) << "no hit";
        const glm::vec3 at = hit.car->GetTransform().Position() + glm::vec3(0, 0.55f, 0);
        EXPECT_FLOAT_EQ(hit.car->FlashRenderer()->GetColor().a, 1.0f);
        EXPECT_TRUE(feedback.IsNumberShown(0));
        EXPECT_EQ(feedback.ShakeOffset() == glm::vec2(0.0f), reduced);
        const float startHeight = NumberHeight(feedback, at);
        run.Runner().StepSeconds(0.3f);
        EXPECT_EQ(NumberHeight(feedback, at) - startHeight < 1.0f, reduced);
        run.Runner().StepSeconds(0.35f);  // the removal: the score counts up, and pulses
        HUDWindow& hud = run.Get<HUDWindow>();
        EXPECT_EQ(hud.Score(), hit.kind->PointsAmount());
        EXPECT_EQ(hud.ScoreLabel()->GetTransform().LocalScale().x == 1.0f, reduced);
        EXPECT_NE(hud.ScoreLabel()->Text(), std::to_string(hud.Score()));  // counting
    }
}

}  // namespace
