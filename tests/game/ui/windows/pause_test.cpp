#include <cmath>

#include "engine/core/time.h"
#include "engine/purchase/purchase_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/app/autoplay.h"
#include "game/app/run_report.h"
#include "game/game.h"
#include "game/gameplay/attack.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/car_cursor.h"
#include "game/gameplay/cars.h"
#include "game/persistence/motion_setting.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/iap_manager.h"
#include "game/ui/windows/motion_switch.h"
#include "game/ui/windows/pause_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "game/util/common_tools.h"
#include "support/game_scene.h"

using namespace game;
using namespace support;

namespace {

// The real game with the level started, counting completions, and the pause window in reach.
class PauseTest : public GameScene {
protected:
    engine::Subscription listening;
    void StartLevel() {
        Start();
        listening = Ui().AddListener(UIEventType::GameWinAction, [this](Hashtable*) { ++wins; });
        Play(0.5f);
        Tap({ButtonNamed(*Window(WindowType::TapToPlayWindow), "Play button")});
        playedAt = E().Time().time;
        hud = Window<HUDWindow>(WindowType::HUD);
        cars = E().FindObjectOfType<Cars>();
        camera = E().FindObjectOfType<CameraMover>();
        attack = E().FindObjectOfType<Attack>();
        Play(0.5f);  // the HUD has shrunk into place
    }
    PauseWindow* Pause() { return Window<PauseWindow>(WindowType::Pause); }
    void OpenPause() {
        Tap({ButtonNamed(*hud, "Options button")});
        ASSERT_NE(Pause(), nullptr);
    }
    void Resume() { Tap({ButtonNamed(*Pause(), "Resume button")}); }
    // Plays until the level completes, at most `limit` seconds of real time; the real seconds
    // it took.
    double PlayToTheEnd(double limit) {
        const double from = E().Time().unscaledTime;
        while (wins == 0 && E().Time().unscaledTime - from < limit) runner.Step();
        return E().Time().unscaledTime - from;
    }

    int wins = 0;
    double playedAt = 0;  // game time at the tap on play
    HUDWindow* hud = nullptr;
    Cars* cars = nullptr;
    CameraMover* camera = nullptr;
    Attack* attack = nullptr;
};

TEST_F(PauseTest, ALevelPausedForTenSecondsLastsItsTimePlusTenAndCompletesOnce) {
    StartLevel();
    const double played = E().Time().unscaledTime - 0.5;  // the tap was half a second ago
    Play(9.0f);
    OpenPause();
    const std::string timer = hud->TimerLabel()->Text();
    const float fill = hud->TimerImage()->GetFillAmount();
    const double gameTime = E().Time().time;
    Play(10.0f);
    // The pause window opens over the stopped level; the countdown stands still.
    EXPECT_FLOAT_EQ(Pause()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(hud->TimerLabel()->Text(), timer);
    EXPECT_FLOAT_EQ(hud->TimerImage()->GetFillAmount(), fill);
    EXPECT_EQ(E().Time().time, gameTime);
    Resume();
    EXPECT_FALSE(engine::Time::IsPaused());
    const double tail = PlayToTheEnd(hud->LevelTime() + 30.0);
    EXPECT_EQ(wins, 1);
    EXPECT_NEAR(E().Time().unscaledTime - played, hud->LevelTime() + 10.0, 0.1);
    EXPECT_LT(tail, hud->LevelTime());
    Play(hud->LevelTime() + 5.0f);
    EXPECT_EQ(wins, 1);
}

TEST_F(PauseTest, DoubleSpeedOutlivesAPauseAndTheCountdownGoesOnAtIt) {
    StartLevel();
    E().GetSystem<engine::InputSystem>()->QueueKeyDown(engine::KeyCode::T);
    runner.Step();
    E().GetSystem<engine::InputSystem>()->QueueKeyUp(engine::KeyCode::T);
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    Play(2.0f);
    OpenPause();
    Play(5.0f);
    Resume();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    // The rest of the countdown goes by in half its time.
    const double rest = hud->LevelTime() - (E().Time().time - playedAt);
    const double took = PlayToTheEnd(hud->LevelTime());
    EXPECT_EQ(wins, 1);
    EXPECT_NEAR(took, rest / 2.0, 0.05);
}

// Behind the pause window nothing of the level moves: the view's drift, the group, a car's
// fade, a lock, the next column (a real-time delay) and the crosshair's pulse; a drag of a
// finger that was already down does not move the view. After the resume all of it goes on.
TEST_F(PauseTest, EverythingOfTheLevelHoldsStillBehindThePauseWindowAndGoesOnAfter) {
    StartLevel();
    ASSERT_EQ(cars->TempColumn().size(), 1u);
    engine::Handle<Car> first(cars->TempColumn()[0]);
    first->GetDamage();
    Play(0.45f);  // into the car's fade
    ASSERT_TRUE(first);
    const float alpha = first->BodyRenderer()->GetColor().a;
    // A finger down on the ground, as when a second finger taps pause.
    engine::InputSystem& input = *E().GetSystem<engine::InputSystem>();
    glm::vec2 finger{270.0f, 300.0f};
    input.QueuePointerDown(5, finger);
    OpenPause();

    struct Still {
        glm::vec3 view, group, cursorScale;
        float fade;
        size_t column;
    };
    auto now = [&] {
        return Still{camera->CameraHolder().Position(), cars->CarsParent()->Position(),
                     E().FindObjectOfType<CarCursor>()->GetTransform().LocalScale(),
                     first ? first->BodyRenderer()->GetColor().a : -1.0f,
                     cars->CreatedSchemes().size()};
    };
    const Still before = now();
    EXPECT_FLOAT_EQ(before.fade, alpha);
    for (int i = 0; i < 50; ++i) {
        finger += glm::vec2(4.0f, 3.0f);
        input.QueuePointerMove(5, finger);
        runner.Step();
    }
    Play(5.0f);
    const Still after = now();
    EXPECT_EQ(after.view, before.view);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.cursorScale, before.cursorScale);
    EXPECT_EQ(after.fade, before.fade);
    EXPECT_EQ(after.column, 1u);
    EXPECT_TRUE(first);
    input.QueuePointerUp(5, finger);

    Resume();
    Play(0.4f);
    EXPECT_FALSE(first);  // faded out and exploded
    EXPECT_NE(E().Find("Explosion"), nullptr);
    EXPECT_EQ(cars->CarsDestroyed, 1);
    Play(0.6f);
    EXPECT_EQ(cars->CreatedSchemes().size(), 2u);  // the next column, half a second later
    EXPECT_NE(camera->CameraHolder().Position(), after.view);

    // A lock in progress waits too, and completes after the resume.
    ASSERT_FALSE(cars->TempColumn().empty());
    Car* target = cars->TempColumn()[0].Get();
    auto hold = [&] {
        const glm::vec2 c = camera->CursorPosition();
        target->GetTransform().SetPosition({c.x, c.y, 0.0f});
    };
    while (attack->CheckTimer() < attack->RetentionDelay() / 2) {
        hold();
        runner.Step();
    }
    OpenPause();
    const float timer = attack->CheckTimer();
    for (int i = 0; i < 100; ++i) {
        hold();
        runner.Step();
    }
    EXPECT_EQ(attack->CheckTimer(), timer);
    EXPECT_FALSE(target->IsKilled());
    Resume();
    for (int i = 0; i < 60 && !target->IsKilled(); ++i) {
        hold();
        runner.Step();
    }
    EXPECT_TRUE(target->IsKilled());
}

TEST_F(PauseTest, LeavingTheGameOpensThePauseWindowOnlyWhileTheLevelIsPlayed) {
    Start();
    const engine::Subscription listening =
        Ui().AddListener(UIEventType::GameWinAction, [this](Hashtable*) { ++wins; });
    Play(0.5f);
    // What a platform asks first (a browser's page, before it pauses for a back or a turn).
    EXPECT_FALSE(LevelInPlay(E()));
    E().QueueApplicationPause();  // on the start window: nothing to pause
    runner.Step();
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_FALSE(engine::Time::IsPaused());

    Tap({ButtonNamed(*Window(WindowType::TapToPlayWindow), "Play button")});
    hud = Window<HUDWindow>(WindowType::HUD);
    Play(3.0f);
    EXPECT_TRUE(LevelInPlay(E()));
    E().QueueApplicationPause();
    runner.Step();
    ASSERT_NE(Pause(), nullptr);
    EXPECT_TRUE(engine::Time::IsPaused());
    EXPECT_TRUE(hud->IsWindowClosed());
    EXPECT_FALSE(LevelInPlay(E()));
    PauseWindow* pause = Pause();
    E().QueueApplicationPause();  // leaving again while paused changes nothing
    runner.Step();
    EXPECT_EQ(Pause(), pause);
    Resume();
    EXPECT_FALSE(engine::Time::IsPaused());
    EXPECT_TRUE(LevelInPlay(E()));

    PlayToTheEnd(hud->LevelTime() + 1.0);
    ASSERT_EQ(wins, 1);
    EXPECT_FALSE(LevelInPlay(E()));
    E().QueueApplicationPause();  // on the end window the numbers are final
    runner.Step();
    Tap({ButtonNamed(*hud, "Options button")});
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_FALSE(engine::Time::IsPaused());
}

// The store answering while the game is paused changes nothing of the level; a restart from
// the pause window leaves nothing frozen.
TEST_F(PauseTest, StoreRepliesChangeNothingBehindThePauseAndARestartLeavesNothingFrozen) {
    StartLevel();
    OpenPause();
    const glm::vec3 group = cars->CarsParent()->Position();
    const std::string timer = hud->TimerLabel()->Text();
    auto* store = E().GetSystem<engine::PurchaseService>();
    ASSERT_TRUE(store && store->IsInitialized());
    store->InitiatePurchase(IAPManager::Donation1);  // the store answers in real time
    Play(10.0f);
    EXPECT_FALSE(store->PurchaseInProgress());
    EXPECT_EQ(cars->CarsParent()->Position(), group);
    EXPECT_EQ(hud->TimerLabel()->Text(), timer);
    EXPECT_EQ(cars->CreatedSchemes().size(), 1u);

    // The new scene's HUD may take the old one's memory: ask whether the old one is gone.
    const engine::Handle<HUDWindow> firstHud(hud);
    Tap({ButtonNamed(*Pause(), "Restart button")});
    runner.Step();
    EXPECT_FALSE(engine::Time::IsPaused());
    const double before = E().Time().time;
    Play(1.0f);
    EXPECT_NEAR(E().Time().time - before, 1.0, 0.03);
    Tap({ButtonNamed(*Window(WindowType::TapToPlayWindow), "Play button")});
    auto* next = Window<HUDWindow>(WindowType::HUD);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(firstHud);
    Play(2.0f);
    EXPECT_LT(std::stof(next->TimerLabel()->Text()), next->LevelTime() - 1.0f);
}

// Quitting with the pause window up saves as any quit does.
TEST_F(PauseTest, QuittingFromThePauseWindowSavesAsAnyQuitDoes) {
    StartLevel();
    OpenPause();
    E().Shutdown();
    SaveManager::Reset();  // read the key-value file as the next run would
    EXPECT_TRUE(CommonTools::GetLastQuitGameTime().has_value());
    EXPECT_EQ(storagetest::Slurp(scratch / "PlayerData").rfind(R"({"_level":0,)", 0), 0u);
}

// The built-in player carries on after the game paused itself, and the numbers the level ended
// with are the ones its run report keeps.
TEST_F(PauseTest, TheBuiltInPlayerResumesAfterLeavingTheGameAndTheReportKeepsTheEndsNumbers) {
    auto& report = E().AddSystem(std::make_unique<RunReport>(E()));
    E().AddSystem(std::make_unique<Autoplay>(E(), report, 0));
    Start();
    listening = Ui().AddListener(UIEventType::GameWinAction, [this](Hashtable*) { ++wins; });
    while (report.Levels().empty()) runner.Step();
    Play(5.0f);
    E().QueueApplicationPause();
    runner.Step();
    ASSERT_TRUE(engine::Time::IsPaused());
    for (int i = 0; i < 150 && engine::Time::IsPaused(); ++i) runner.Step();
    EXPECT_FALSE(engine::Time::IsPaused());
    hud = Window<HUDWindow>(WindowType::HUD);
    cars = E().FindObjectOfType<Cars>();
    PlayToTheEnd(hud->LevelTime());
    ASSERT_EQ(wins, 1);
    const int points = cars->DownedPlanesAmount, destroyed = cars->CarsDestroyed;
    EXPECT_GT(destroyed, 0);
    while (report.Levels().size() < 2) runner.Step();  // continue was tapped: the next level
    const LevelRecord& played = report.Levels()[0];
    EXPECT_TRUE(played.completed);
    EXPECT_EQ(played.downedPlanes, points);
    EXPECT_EQ(played.destroyedPoints, points);
    EXPECT_EQ(played.carsDestroyed, destroyed);
}

}  // namespace

namespace {

// The last five seconds: the countdown turns red and pulses as each begins, and each is
// announced once (the tick), at 5, 4, 3, 2 and 1 seconds left of the game's time; a pause in
// the middle holds them back by its length, and none comes after the end.
TEST_F(PauseTest, TheLastFiveSecondsTurnTheCountdownRedAndTickOnceEach) {
    StartLevel();
    struct Tick {
        int secondsLeft;
        double at;  // game time since play
    };
    std::vector<Tick> ticks;
    const engine::Subscription ticking = hud->FinalSecond.Subscribe([&](int left) {
        ticks.push_back({left, E().Time().time - playedAt});
    });
    const engine::Color white = hud->TimerLabel()->GetColor();
    const float length = hud->LevelTime();
    Play(length - 5.0f - 0.6f);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(hud->InFinalSeconds());
    EXPECT_EQ(hud->TimerLabel()->GetColor(), white);
    for (int frame = 0; ticks.empty() && frame < 100; ++frame) runner.Step();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(hud->InFinalSeconds());
    EXPECT_EQ(hud->TimerLabel()->GetColor(), HUDWindow::FinalSecondsColor);
    runner.Step();
    EXPECT_GT(hud->TimerLabel()->GetTransform().LocalScale().x, 1.0f);  // its pulse

    // A pause in the last seconds: no tick while it is shown.
    Play(0.5f);
    OpenPause();
    for (int frame = 0; frame < 150; ++frame) runner.Step();
    EXPECT_EQ(ticks.size(), 1u);
    Resume();
    PlayToTheEnd(10.0);
    ASSERT_EQ(wins, 1);
    runner.StepSeconds(2.0f);
    ASSERT_EQ(ticks.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ticks[static_cast<size_t>(i)].secondsLeft, 5 - i);
        EXPECT_NEAR(ticks[static_cast<size_t>(i)].at, length - 5.0f + static_cast<float>(i), 0.05)
            << "tick " << i;
    }
}

// The pause window's motion switch turns reduced motion on and off, writes it at once to a
// file of its own, and leaves the audio configuration alone.
TEST_F(PauseTest, TheMotionSwitchIsKeptInItsOwnFileAndShowsItsState) {
    StartLevel();
    const std::string config = storagetest::Slurp(scratch / "GameConfig");
    OpenPause();
    for (int frame = 0; frame < 60; ++frame) runner.Step();  // the window is in place
    std::vector<MotionSwitch*> switches;
    Pause()->GetGameObject().GetComponentsInChildren(switches);
    ASSERT_EQ(switches.size(), 1u);
    engine::Toggle* toggle = switches[0]->GetToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsOn());
    Tap({toggle->GetButton()});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(storagetest::Slurp(scratch / "MotionSetting"), R"({"_reducedMotion":true})");
    EXPECT_TRUE(E().SceneContainer()->Resolve<MotionSettingStore>().Reduced());
    Tap({toggle->GetButton()});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(storagetest::Slurp(scratch / "MotionSetting"), R"({"_reducedMotion":false})");
    EXPECT_EQ(storagetest::Slurp(scratch / "GameConfig"), config);
}

}  // namespace
