#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/storage/files.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/app/core.h"
#include "game/gameplay/bg.h"
#include "game/gameplay/car_cursor.h"
#include "game/gameplay/title_screen.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/pointers_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "game/util/common_tools.h"
#include "support/game_scene.h"
#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;
using support::ProbeLog;
using support::Tap;

namespace {

LevelOptions Game(std::optional<int> savedLevel = std::nullopt, float frameTime = 0.05f) {
    LevelOptions o = support::RealGame();
    o.level = savedLevel;
    o.frameTime = frameTime;
    return o;
}

template <class W>
W* Window(LevelRun& run) {
    return run.Engine().FindAnyOfType<W>();
}

int ActiveCars(LevelRun& run) {
    std::vector<Car*> cars;
    run.Engine().FindObjectsOfType(cars);
    return static_cast<int>(cars.size());
}

// The three pieces of one quit: the player file, the quit time and the searched card.
struct Saved {
    int level;
    bool quitTimeStored;
    std::string searchedCard;
};

Saved ReadSaved(LevelRun& run) {
    SaveManager::Reset();  // read the key-value file as a new run would
    return {run.SavedPlayerData().value("_level", -1),
            CommonTools::GetLastQuitGameTime().has_value(),
            SaveManager::GetString(SaveKey::SearchedCard, "absent")};
}

TEST(LevelStartTest, BeforeTheTapNoCarIsOutTheHudIsHiddenAndTheStartWindowsAreUp) {
    LevelRun run(Game());
    run.Runner().StepSeconds(0.6f);
    EXPECT_EQ(ActiveCars(run), 0);
    const Car* pooled = run.Engine().FindAnyOfType<Car>();
    ASSERT_NE(pooled, nullptr);
    const engine::Transform& container = *pooled->GetTransform().Parent();
    EXPECT_EQ(container.GetGameObject().Name(), Cars::ContainerName);
    EXPECT_EQ(container.ChildCount(), 100u);

    auto* tap = Window<TapToPlayWindow>(run);
    auto* hud = Window<HUDWindow>(run);
    auto* pointer = Window<PointersWindow>(run);
    ASSERT_TRUE(tap && hud && pointer);
    EXPECT_TRUE(tap->IsWindowOpened());
    EXPECT_TRUE(pointer->IsWindowOpened());
    EXPECT_TRUE(hud->IsWindowClosed());
    EXPECT_EQ(run.Get<Attack>().State(), AttackState::None);

    Tap(run, *tap->PlayButton());
    EXPECT_EQ(ActiveCars(run), 1);
    EXPECT_TRUE(hud->IsWindowOpened());
    EXPECT_TRUE(run.Get<CameraMover>().CanMove);
}

TEST(LevelStartTest, TheTitleLivesUntilPlayThenTheGroundStaysAndTheCrosshairShows) {
    LevelRun run(Game());
    const TitleScreen& title = run.Get<TitleScreen>();
    const engine::Transform& ground = run.Get<BG>().GetTransform();
    const engine::SpriteRenderer& crosshair =
        *run.Get<CarCursor>().GetGameObject().GetComponent<engine::SpriteRenderer>();
    const engine::Transform& play = Window<TapToPlayWindow>(run)->PlayButton()->GetTransform();
    const glm::vec3 start = ground.Position();
    float largest = 0.0f, smallest = 2.0f, farthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        run.Runner().StepSeconds(0.2f);
        largest = std::max(largest, play.LocalScale().x);
        smallest = std::min(smallest, play.LocalScale().x);
        farthest = std::max(farthest, glm::length(ground.Position() - start));
    }
    // Over 12 s the ground has gone a short way, the button has swelled and shrunk, and the
    // crosshair never showed around it.
    EXPECT_GT(farthest, 0.5f);
    EXPECT_LT(farthest, 3.0f);
    EXPECT_NEAR(largest, TapToPlayWindow::PulseScale, 0.01f);
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_FALSE(crosshair.Enabled());
    EXPECT_TRUE(title.IsShown());

    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    EXPECT_TRUE(crosshair.Enabled());
    EXPECT_FALSE(title.IsShown());
    const glm::vec3 stopped = ground.Position();
    run.Runner().StepSeconds(2.0f);
    EXPECT_EQ(ground.Position(), stopped);
    EXPECT_EQ(play.LocalScale(), glm::vec3(1.0f));
}

TEST(LevelStartTest, TheGameStartReachesCameraAndGroupBeforeTheSpawnerAndTheAttackAfter) {
    LevelRun run;        // the small level, whose cars note what had started when they came out
    ProbeLog().clear();  // the pool's copies, made at scene start
    run.StartGame();
    ASSERT_FALSE(ProbeLog().empty());
    EXPECT_TRUE(ProbeLog()[0].cameraMoving);
    EXPECT_TRUE(ProbeLog()[0].groupMoving);
    EXPECT_EQ(ProbeLog()[0].attack, AttackState::None);
    EXPECT_EQ(run.Get<Attack>().State(), AttackState::TimerCheck);
}

TEST(LevelEndTest, QuittingMidLevelSavesTheLevelAsItWasWithTheQuitTimeAndNone) {
    LevelRun run(Game(3));
    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    run.Runner().StepSeconds(2.0f);
    EXPECT_TRUE(run.Get<Core>().CanFail);
    EXPECT_FALSE(ReadSaved(run).quitTimeStored);
    run.Engine().Shutdown();
    const Saved saved = ReadSaved(run);
    EXPECT_EQ(saved.level, 3);
    EXPECT_TRUE(saved.quitTimeStored);
    EXPECT_GE(CommonTools::GetQuitedGameSeconds(), 0.0);  // now, to the second
    EXPECT_LT(CommonTools::GetQuitedGameSeconds(), 5.0);
    EXPECT_EQ(saved.searchedCard, "None");
}

TEST(LevelEndTest, TheCountdownCompletesTheLevelAndWritesTheRaisedLevelAtOnce) {
    LevelRun run(Game(0, 0.1f));
    Core& core = run.Get<Core>();
    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    run.Runner().StepSeconds(29.0f);
    EXPECT_TRUE(core.CanFail);
    run.Runner().StepSeconds(2.0f);  // the 30 s of a first level are over
    EXPECT_FALSE(core.CanFail);
    EXPECT_EQ(run.Player().Level(), 1);
    EXPECT_EQ(run.SavedPlayerData().value("_level", -1), 1);  // written before any quit
    ASSERT_NE(Window<DonatWindow>(run), nullptr);
    EXPECT_TRUE(Window<DonatWindow>(run)->IsWindowOpened());
    EXPECT_TRUE(Window<HUDWindow>(run)->IsWindowClosed());  // nothing of it under the window
    // The end of the countdown stops the lock, so the level's numbers are final; the view
    // and the group go on moving behind the donation window.
    const glm::vec3 holder = run.Get<CameraMover>().CameraHolder().Position();
    const glm::vec3 group = run.Get<Cars>().CarsParent()->Position();
    run.Runner().StepSeconds(1.0f);
    EXPECT_NE(run.Get<CameraMover>().CameraHolder().Position(), holder);
    EXPECT_NE(run.Get<Cars>().CarsParent()->Position(), group);
    EXPECT_EQ(run.Get<Attack>().State(), AttackState::None);
    EXPECT_FALSE(run.Get<Cars>().TempColumn().empty());
    run.Engine().Shutdown();
    EXPECT_EQ(ReadSaved(run).level, 1);
}

TEST(LevelEndTest, WhileTheSaveIsOnItsWayToThePlatformsCopyTheEndWindowWaitsForIt) {
    // As in a browser, whose saves are copied to IndexedDB after they are written.
    bool copying = false;
    engine::Files::SetCopyingQuery([&copying] { return copying; });
    LevelRun run(Game(0, 0.1f));
    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    run.Runner().StepSeconds(29.0f);
    copying = true;
    run.Runner().StepSeconds(2.0f);
    EXPECT_EQ(run.SavedPlayerData().value("_level", -1), 1);
    EXPECT_EQ(Window<DonatWindow>(run), nullptr) << "shown before the save was safe";
    const int opened = Core::EndWindowsOpened();
    copying = false;
    run.Runner().Step();
    ASSERT_NE(Window<DonatWindow>(run), nullptr);
    EXPECT_EQ(Core::EndWindowsOpened(), opened + 1);
    // A copy that never answers holds the window back for a while, not for ever.
    run.Engine().Shutdown();
    copying = true;
    LevelRun next(Game(1, 0.1f));
    Tap(next, *Window<TapToPlayWindow>(next)->PlayButton());
    while (next.Get<Core>().CanFail) next.Runner().Step();
    next.Runner().StepSeconds(4.0f);
    EXPECT_EQ(Window<DonatWindow>(next), nullptr);
    next.Runner().StepSeconds(1.5f);
    EXPECT_NE(Window<DonatWindow>(next), nullptr);
    engine::Files::SetCopyingQuery({});
}

TEST(LevelEndTest, AReloadSavesOnceOnTheWayOutAndTheNextSceneReadsTheRaisedLevel) {
    LevelRun run(Game(4));
    run.StartGame();
    run.UI().TriggerEvent(UIEventType::GameWinAction);
    engine::Handle<Core> first(&run.Get<Core>());
    // Heard after the old scene's level controller: its save is done by then, and whatever this
    // writes must be what the next scene reads.
    int fileLevelOnUnload = -1;
    const int id = run.Engine().Scenes().SceneUnloaded.Add([&](const engine::SceneInfo&) {
        fileLevelOnUnload = run.SavedPlayerData().value("_level", -1);
        run.WritePlayerData(fileLevelOnUnload + 10, 0);
    });
    CommonTools::RestartScene();
    run.Runner().Step();
    run.Engine().Scenes().SceneUnloaded.Remove(id);
    EXPECT_FALSE(first);
    EXPECT_EQ(fileLevelOnUnload, 5);
    EXPECT_EQ(run.Player().Level(), 15);  // nothing saved over it after the notification
    EXPECT_TRUE(run.Get<Core>().CanFail);
    // The new level controller saves its own scene's level on the next reload, once.
    CommonTools::RestartScene();
    run.Runner().Step();
    EXPECT_EQ(run.Player().Level(), 15);
    EXPECT_EQ(run.SavedPlayerData().value("_level", -1), 15);
}

// Whatever the old scene left running when it is reloaded (a car's fades, the pause before the
// next column, a lock in progress) dies with it.
TEST(LevelEndTest, AReloadMidFadeOrWithAColumnPendingLeavesNothingOfTheOldSceneRunning) {
    LevelRun run(Game());
    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    Cars* cars = &run.Get<Cars>();
    cars->TempColumn()[0]->GetDamage();
    run.Runner().StepSeconds(0.2f);
    CommonTools::RestartScene();  // mid-fade
    run.Runner().StepSeconds(1.0f);
    cars = &run.Get<Cars>();
    EXPECT_TRUE(cars->TempColumn().empty());  // the new level waits for its tap
    EXPECT_EQ(ActiveCars(run), 0);

    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    cars->TempColumn()[0]->GetDamage();
    run.Runner().StepSeconds(0.65f);
    ASSERT_TRUE(cars->TempColumn().empty());
    CommonTools::RestartScene();  // with the next column pending
    run.Runner().StepSeconds(1.0f);
    EXPECT_TRUE(run.Get<Cars>().TempColumn().empty());
    EXPECT_EQ(ActiveCars(run), 0);
    EXPECT_EQ(run.Get<Cars>().CreatedSchemes().size(), 0u);
}

// From the moment the countdown ends the level's numbers are final: a car still fading then
// explodes but scores nothing and brings no column, a crosshair held on a car locks nothing,
// and what the HUD shows is what the spawner and its report signal counted.
TEST(LevelEndTest, AfterTheEndNoLockProgressesAndNoScoreIsAdded) {
    LevelRun run(Game(0, 0.02f));
    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    Cars& cars = run.Get<Cars>();
    CameraMover& camera = run.Get<CameraMover>();
    HUDWindow& hud = *Window<HUDWindow>(run);
    int signalled = 0, signalledPoints = 0;
    cars.CarDestroyed.Add([&](int32_t points) {
        ++signalled;
        signalledPoints += points;
    });
    bool over = false;
    const engine::Subscription listening =
        run.UI().AddListener(UIEventType::GameWinAction, [&](Hashtable*) { over = true; });
    // One car downed during the level, so there is a score to keep.
    cars.TempColumn()[0]->GetDamage();
    run.Runner().StepSeconds(1.5f);
    ASSERT_EQ(cars.CarsDestroyed, 1);
    ASSERT_FALSE(cars.TempColumn().empty());
    // Just before the end: one car starts its fade, another joins the column, to be held
    // under the crosshair once the level is over.
    while (run.Engine().Time().time < hud.LevelTime() - 0.3) run.Runner().Step();
    ASSERT_FALSE(cars.TempColumn().empty());
    engine::Handle<Car> fading(cars.TempColumn()[0]);
    cars.CreateCar(fading->carSettings, camera.CursorPosition() + glm::vec2(3.0f));
    engine::Handle<Car> held(cars.TempColumn().back());
    fading->GetDamage();
    while (!over) run.Runner().Step();
    const std::string shown = hud.ScoreLabel()->Text();
    const int points = cars.DownedPlanesAmount, destroyed = cars.CarsDestroyed;
    const size_t columns = cars.CreatedSchemes().size();
    EXPECT_TRUE(fading && fading->IsKilled());
    for (int i = 0; i < 150 && held; ++i) {
        const glm::vec2 c = camera.CursorPosition();
        held->GetTransform().SetPosition({c.x, c.y, 0.0f});
        run.Runner().Step();
    }
    EXPECT_FALSE(fading);  // it exploded
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->IsKilled());
    EXPECT_EQ(run.Get<Attack>().State(), AttackState::None);
    EXPECT_EQ(hud.ScoreLabel()->Text(), shown);
    EXPECT_EQ(cars.DownedPlanesAmount, points);
    EXPECT_EQ(cars.CarsDestroyed, destroyed);
    EXPECT_EQ(cars.CreatedSchemes().size(), columns);
    EXPECT_EQ(shown, std::to_string(points));
    EXPECT_EQ(signalled, destroyed);
    EXPECT_EQ(signalledPoints, points);
}

// The text of the label on the object of this name under the component's object.
std::string LabelText(const engine::Component& root, const std::string& name) {
    std::vector<engine::Label*> labels;
    root.GetGameObject().GetComponentsInChildren(labels);
    for (engine::Label* l : labels)
        if (l->GetGameObject().Name() == name) return l->Text();
    ADD_FAILURE() << "no label " << name;
    return {};
}

// The HUD names the level being played; the end window shows its number, the targets and
// points it ended with and the best of any level, "New best!" when beaten, and the best is
// kept in a file of its own. The three other save files hold what they always held.
TEST(LevelEndTest, TheEndWindowShowsTheLevelsResultAndTheBestAndTheBestIsKept) {
    LevelRun run(Game(2));
    EXPECT_EQ(Window<HUDWindow>(run)->LevelLabel()->Text(), "Level 3");
    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    Cars* cars = &run.Get<Cars>();
    // Far more than the crosshair's drift downs by chance in a level left alone.
    for (int kill = 0; kill < 8; ++kill) {
        ASSERT_FALSE(cars->TempColumn().empty());
        cars->TempColumn()[0]->GetDamage();
        run.Runner().StepSeconds(1.2f);
    }
    while (!Window<DonatWindow>(run)) run.Runner().Step();
    const int points = cars->DownedPlanesAmount;
    ASSERT_GT(points, 0);
    DonatWindow* end = Window<DonatWindow>(run);
    EXPECT_EQ(LabelText(*end, "Title"), "Level 3 complete!");
    EXPECT_EQ(LabelText(*end, "Targets value"), std::to_string(cars->CarsDestroyed));
    EXPECT_GE(cars->CarsDestroyed, 8);
    EXPECT_EQ(LabelText(*end, "Points value"), std::to_string(points));
    EXPECT_EQ(LabelText(*end, "Best name"), "New best!");
    EXPECT_EQ(LabelText(*end, "Best value"), std::to_string(points));
    EXPECT_EQ(storagetest::Slurp(run.folder / "BestScore"),
              "{\"_points\":" + std::to_string(points) + "}");
    EXPECT_EQ(storagetest::Slurp(run.folder / "PlayerData").rfind("{\"_level\":3,", 0), 0u);

    // The next level scores less: the best stays, and says so plainly.
    Tap(run, *end->ContinueButton());
    run.Runner().Step();
    EXPECT_EQ(Window<HUDWindow>(run)->LevelLabel()->Text(), "Level 4");
    Tap(run, *Window<TapToPlayWindow>(run)->PlayButton());
    cars = &run.Get<Cars>();
    while (!Window<DonatWindow>(run)) run.Runner().Step();
    end = Window<DonatWindow>(run);
    ASSERT_LT(cars->DownedPlanesAmount, points);
    EXPECT_EQ(LabelText(*end, "Title"), "Level 4 complete!");
    EXPECT_EQ(LabelText(*end, "Points value"), std::to_string(cars->DownedPlanesAmount));
    EXPECT_EQ(LabelText(*end, "Best name"), "Best");
    EXPECT_EQ(LabelText(*end, "Best value"), std::to_string(points));
    EXPECT_EQ(storagetest::Slurp(run.folder / "BestScore"),
              "{\"_points\":" + std::to_string(points) + "}");
    EXPECT_EQ(storagetest::Slurp(run.folder / "GameConfig"),
              R"({"MusicOn":1,"SoundsOn":1,"MusicVolume":1.0,"SoundsVolume":1.0})");
}

}  // namespace
