#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/app/core.h"
#include "game/gameplay/tutorial.h"
#include "game/settings/settings.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/pause_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "support/game_scene.h"
#include "support/level_run.h"

using namespace game;
using support::ButtonNamed;
using support::LevelRun;
using support::Tap;

namespace {

// The whole road of an attack in the real scene: the player taps play, then drags the view
// until the crosshair rests on the car; the lock fires, the car fades out and explodes, the
// HUD shows its points and the next formation follows.
TEST(LevelFlowTest, DraggingTheCrosshairOntoTheCarDownsItAndTheHudShowsThePoints) {
    LevelRun run(support::RealGame());
    run.Runner().StepSeconds(0.5f);
    Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
    Cars& cars = run.Get<Cars>();
    CameraMover& camera = run.Get<CameraMover>();
    HUDWindow& hud = run.Get<HUDWindow>();
    ASSERT_EQ(cars.TempColumn().size(), 1u);
    engine::Handle<Car> target(cars.TempColumn()[0]);
    EXPECT_EQ(hud.ScoreLabel()->Text(), "0");
    int removed = 0;
    const engine::Subscription listening =
        run.UI().AddListener(UIEventType::CarRemovedAction, [&](Hashtable*) { ++removed; });

    glm::vec2 finger{270.0f, 300.0f};
    run.Input().QueuePointerDown(0, finger);
    int frames = 0;
    for (; target && !target->IsKilled() && frames < 600; ++frames) {
        const glm::vec3 car = target->GetTransform().Position();
        finger += glm::vec2(car) - camera.CursorPosition();  // the drag's pixels are world units
        run.Input().QueuePointerMove(0, finger);
        run.Runner().Step();
    }
    run.Input().QueuePointerUp(0, finger);
    ASSERT_TRUE(target && target->IsKilled()) << "no hit after " << frames << " frames";
    const int points = target->carSettings->PointsAmount();
    run.Runner().StepSeconds(0.7f);
    EXPECT_FALSE(target);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(cars.DownedPlanesAmount, points);
    EXPECT_EQ(hud.Score(), points);
    EXPECT_NE(run.Engine().Find("Explosion"), nullptr);
    run.Runner().StepSeconds(0.5f);
    EXPECT_EQ(hud.ScoreLabel()->Text(), std::to_string(points));  // counted up
    EXPECT_EQ(cars.CreatedSchemes().back(), CarsSchemeType::TwoVertical);
    EXPECT_EQ(cars.TempColumn().size(), 2u);
    run.Runner().StepSeconds(3.6f);  // the burst and its scorch mark clear themselves away
    EXPECT_EQ(run.Engine().Find("Explosion"), nullptr);
}

struct HintCase {
    int level;
    bool shown;
};

// A new player's first level shows the hint hand from the tap on play until the first drag.
TEST(FirstPlayHintTest, TheHandShowsOnTheFirstLevelOnlyAndTheFirstDragSendsItAway) {
    for (const HintCase c : {HintCase{0, true}, HintCase{1, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        support::LevelOptions o = support::RealGame();
        o.level = c.level;
        LevelRun run(o);
        Tutorial& hint = run.Get<Tutorial>();
        run.Runner().StepSeconds(0.5f);
        ASSERT_NE(hint.Renderer(), nullptr);
        EXPECT_FLOAT_EQ(hint.Renderer()->GetColor().a, 0.0f);
        Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
        EXPECT_EQ(hint.IsActive, c.shown);
        EXPECT_FLOAT_EQ(hint.Renderer()->GetColor().a, c.shown ? 1.0f : 0.0f);
        run.Runner().StepSeconds(1.0f);
        if (c.shown) {
            EXPECT_NEAR(hint.Pointer()->Position().y, -3.1f, 1e-4f);
        }
        run.Input().QueuePointerDown(0, {270.0f, 300.0f});
        run.Input().QueuePointerMove(0, {280.0f, 300.0f});
        run.Runner().Step();
        run.Input().QueuePointerUp(0, {280.0f, 300.0f});
        run.Runner().StepSeconds(0.6f);
        EXPECT_FALSE(hint.IsActive);
        EXPECT_FLOAT_EQ(hint.Renderer()->GetColor().a, 0.0f);
    }
}

// The pause window's restart plays the same level again from its start window, after the
// level controller saved on the way out.
TEST(LevelFlowTest, RestartingFromThePauseWindowSavesAndPlaysTheSameLevelAgain) {
    support::LevelOptions o = support::RealGame();
    o.level = 2;
    LevelRun run(o);
    run.Runner().StepSeconds(0.5f);
    Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
    run.Runner().StepSeconds(3.0f);
    engine::Handle<Core> first(&run.Get<Core>());
    Tap(run, ButtonNamed(run.Get<HUDWindow>(), "Options button"));
    run.Runner().StepSeconds(0.5f);
    Tap(run, ButtonNamed(run.Get<PauseWindow>(), "Restart button"));
    run.Runner().Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(run.SavedPlayerData().value("_level", -1), 2);
    SaveManager::Reset();
    EXPECT_EQ(SaveManager::GetString(SaveKey::SearchedCard, "absent"), "None");
    EXPECT_EQ(run.Player().Level(), 2);
    run.Runner().StepSeconds(0.5f);
    EXPECT_TRUE(run.Get<TapToPlayWindow>().IsWindowOpened());
    EXPECT_TRUE(run.Get<HUDWindow>().IsWindowClosed());
    EXPECT_TRUE(run.Get<Cars>().TempColumn().empty());
    EXPECT_FLOAT_EQ(run.Get<HUDWindow>().LevelTime(), 40.0f);
}

}  // namespace
