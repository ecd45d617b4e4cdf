#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/level_run.h"
#include "game/settings/settings.h"
#include "game/ui/windows/flow_windows.h"
#include "game/ui/windows/hud_window.h"

using namespace game;
using gameplaytest::LevelRun;

namespace {

void Tap(LevelRun& run, const engine::Component& element) {
    glm::vec2 corners[4];
    element.GetGameObject().GetComponent<engine::RectTransform>()->ScreenCorners(corners);
    const glm::vec2 middle = (corners[0] + corners[2]) * 0.5f;
    run.Input().QueuePointerDown(0, middle);
    run.Runner().Step();
    run.Input().QueuePointerUp(0, middle);
    run.Runner().Step();
}

// The whole road of an attack in the real scene: the player taps play, then drags the view
// until the crosshair rests on the car; the lock fires, the car fades out and explodes, the
// HUD shows its points and the next formation follows.
TEST(LevelFlowTest, DraggingTheCrosshairOntoTheCarDownsItAndTheHudShowsThePoints) {
    LevelRun run(gameplaytest::RealGame());
    run.Runner().StepSeconds(0.5f);
    Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
    Cars& cars = run.Get<Cars>();
    CameraMover& camera = run.Get<CameraMover>();
    HUDWindow& hud = run.Get<HUDWindow>();
    ASSERT_EQ(cars.TempColumn().size(), 1u);
    engine::WeakRef<Car> target(cars.TempColumn()[0]);
    EXPECT_EQ(hud.ScoreLabel()->Text(), "0");
    int removed = 0;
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
    EXPECT_EQ(hud.ScoreLabel()->Text(), std::to_string(points));
    EXPECT_NE(run.Engine().Find("Explosion"), nullptr);
    run.Runner().StepSeconds(0.5f);
    EXPECT_EQ(cars.CreatedSchemes().back(), CarsSchemeType::TwoVertical);
    EXPECT_EQ(cars.TempColumn().size(), 2u);
}

}  // namespace
