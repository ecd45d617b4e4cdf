#include <algorithm>
#include <cmath>

#include "engine/ui/label.h"
#include "game/gameplay/cars.h"
#include "game/settings/settings.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/kinds_card.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "support/game_scene.h"

using namespace game;
using namespace support;

namespace {

class WindowFlow : public GameScene {
protected:
    void StartCounting() {
        Start();
        listening = Ui().AddListener(UIEventType::GameWinAction, [this](Hashtable*) { ++wins; });
    }
    int TimerValue() { return std::stoi(Window<HUDWindow>(WindowType::HUD)->TimerLabel()->Text()); }
    int wins = 0;
    engine::Subscription listening;
};

TEST_F(WindowFlow, StartWindowsThenPlayPauseResumeGiveOneWinPerLevel) {
    StartCounting();
    auto* tap = Window(WindowType::TapToPlayWindow);
    auto* hud = Window<HUDWindow>(WindowType::HUD);
    ASSERT_TRUE(tap && hud && Window(WindowType::Pointer));
    // The start window shrinks into place from 1.7 times its size over the open duration.
    const float openDuration =
        E().Resources().Load<UISettings>("Settings/GlobalSettings/UISettings")->OpenDuration();
    EXPECT_FLOAT_EQ(tap->GetTransform().LocalScale().x, WindowBase::EndValue);
    Play(openDuration / 2);
    EXPECT_GT(tap->GetTransform().LocalScale().x, 1.0f);
    EXPECT_LT(tap->GetTransform().LocalScale().x, WindowBase::EndValue);
    Play(openDuration / 2 + 0.02f);
    EXPECT_FLOAT_EQ(tap->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(hud->IsWindowClosed());
    EXPECT_EQ(hud->GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(hud->TimerLabel()->Text(), "30");

    Tap({ButtonNamed(*tap, "Play button")});
    const double played = E().Time().time;
    const auto left = [&] {
        return hud->LevelTime() - static_cast<float>(E().Time().time - played);
    };
    EXPECT_TRUE(tap->IsWindowClosed());
    EXPECT_TRUE(hud->IsWindowOpened());
    Play(5.0f);
    EXPECT_NEAR(TimerValue(), left(), 1.0f);
    // Opening an open HUD is refused and leaves the countdown alone.
    EXPECT_EQ(Ui().OpenWindow(WindowType::HUD, false, true, true), nullptr);
    Play(0.5f);
    EXPECT_NEAR(TimerValue(), left(), 1.0f);

    // Options, then leave the pause window by its close and its resume buttons in turn: the
    // countdown follows the game's time, which stands still while paused, and a fresh pause
    // window is made each time.
    engine::Handle<WindowBase> previousPause;
    for (const char* leave : {"Close button", "Resume button"}) {
        SCOPED_TRACE(leave);
        Play(0.5f);  // the HUD has shrunk into place
        Tap({ButtonNamed(*hud, "Options button")});
        auto* pause = Window(WindowType::Pause);
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(pause->IsWindowOpened());
        EXPECT_TRUE(hud->IsWindowClosed());
        Play(2.0f);
        previousPause.Reset(pause);
        Tap({ButtonNamed(*pause, leave)});
        EXPECT_EQ(Window(WindowType::Pause), nullptr);
        EXPECT_TRUE(hud->IsWindowOpened());
        EXPECT_FALSE(previousPause);  // destroyed, not only forgotten
        EXPECT_NEAR(TimerValue(), left(), 1.0f);
    }
    Play(left() - 0.5f);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(TimerValue(), 0);
    Play(1.0f);
    EXPECT_EQ(wins, 1);
    EXPECT_FLOAT_EQ(hud->TimerImage()->GetFillAmount(), 0.0f);
    EXPECT_EQ(Saves().PlayerData().Level(), 1);
    auto* donation = Window<DonatWindow>(WindowType::DonatWindow);
    ASSERT_NE(donation, nullptr);
    EXPECT_TRUE(donation->IsWindowOpened());
    Play(40.0f);  // no second countdown was started by the reopenings
    EXPECT_EQ(wins, 1);

    // Continue plays the next level, a level time longer, with a new HUD (which may take the
    // old one's memory: ask whether the old one is gone).
    const engine::Handle<HUDWindow> firstHud(hud);
    Tap({ButtonNamed(*donation, "Continue button")});
    runner.Step();
    auto* next = Window<HUDWindow>(WindowType::HUD);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(firstHud);
    EXPECT_FLOAT_EQ(next->LevelTime(), 35.0f);
}

TEST_F(WindowFlow, AFractionalLevelTimeCountsFromItsWholePartForItsFullLength) {
    Override(*E().Resources().Load<WorldSettings>("Settings/GlobalSettings/WorldSettings"),
             R"({"_levelTime": 30.7})");
    StartCounting();
    auto* hud = Window<HUDWindow>(WindowType::HUD);
    EXPECT_EQ(hud->TimerLabel()->Text(), "30.7");
    Tap({ButtonNamed(*Window(WindowType::TapToPlayWindow), "Play button")});
    const double started = E().Time().time;
    runner.Step();
    EXPECT_EQ(hud->TimerLabel()->Text(), "29");  // 30 as soon as it moves, truncated
    while (wins == 0 && E().Time().time - started < 40) runner.Step();
    EXPECT_NEAR(E().Time().time - started, 30.7, 0.03);
}

TEST_F(WindowFlow, TheScoreShowsTheTotalTheEventCarries) {
    Start();
    auto* hud = Window<HUDWindow>(WindowType::HUD);
    EXPECT_EQ(hud->ScoreLabel()->Text(), "0");
    struct Case {
        Hashtable table;
        const char* shown;
    };
    const Case cases[] = {
        {{{"DownedPlanesAmount", int32_t{42}}}, "42"},
        {{{"DownedPlanesAmount", int32_t{7}}}, "7"},  // the total, not an increment
        {{}, ""},                                     // an empty table blanks it
        {{{"DownedPlanesAmount", int32_t{1500}}}, "1500"},
    };
    for (const Case& c : cases) {
        Hashtable table = c.table;
        Ui().TriggerEvent(UIEventType::CarRemovedAction, &table);
        // A total counts up to itself on the label; an empty table blanks it at once.
        Play(HUDWindow::ScoreCountSeconds + 0.05f);
        EXPECT_EQ(hud->ScoreLabel()->Text(), c.shown);
    }
}

// Taps that land together in one frame, as several fingers or a frantic player would.
TEST_F(WindowFlow, ButtonsTappedTogetherInOneFrameLeaveASoundState) {
    Start();
    Play(0.5f);
    auto* tap = Window(WindowType::TapToPlayWindow);
    auto* hud = Window<HUDWindow>(WindowType::HUD);
    engine::Button* play = ButtonNamed(*tap, "Play button");
    const engine::Subscription listening =
        Ui().AddListener(UIEventType::GameStartedAction, [this](Hashtable*) { ++wins; });
    Tap({play, play});  // two fingers on play: one start
    EXPECT_EQ(wins, 1);
    Play(0.5f);
    engine::Button* options = ButtonNamed(*hud, "Options button");
    Tap({options, options});  // one pause window
    auto* pause = Window(WindowType::Pause);
    ASSERT_NE(pause, nullptr);
    Play(0.5f);
    // Close and resume together: the pause window goes once, the HUD opens once.
    Tap({ButtonNamed(*pause, "Close button"), ButtonNamed(*pause, "Resume button")});
    runner.Step();
    EXPECT_EQ(Window(WindowType::Pause), nullptr);
    EXPECT_TRUE(hud->IsWindowOpened());
    EXPECT_EQ(Ui().LoadedWindows().size(), 3u);  // start, pointer, HUD

    // Resume then restart in one frame: the resume wins, since the restart button has gone
    // from under its finger by the time the finger lifts.
    Play(0.5f);
    Tap({options});
    pause = Window(WindowType::Pause);
    ASSERT_NE(pause, nullptr);
    Play(0.5f);
    engine::Handle<HUDWindow> oldHud(hud);
    Tap({ButtonNamed(*pause, "Resume button"), ButtonNamed(*pause, "Restart button")});
    runner.Step();
    EXPECT_TRUE(oldHud);
    EXPECT_EQ(Window(WindowType::Pause), nullptr);
    EXPECT_TRUE(hud->IsWindowOpened());

    // Restart then resume: the scene starts over cleanly, whatever the resume did on the way.
    Play(0.5f);
    Tap({options});
    pause = Window(WindowType::Pause);
    ASSERT_NE(pause, nullptr);
    Play(0.5f);
    Tap({ButtonNamed(*pause, "Restart button"), ButtonNamed(*pause, "Resume button")});
    runner.Step();
    EXPECT_FALSE(oldHud);
    ASSERT_NE(Window(WindowType::TapToPlayWindow), nullptr);
    EXPECT_TRUE(Window(WindowType::TapToPlayWindow)->IsWindowOpened());
    EXPECT_TRUE(Window(WindowType::HUD)->IsWindowClosed());
    EXPECT_EQ(Window(WindowType::Pause), nullptr);
}

}  // namespace

namespace {

// The title of a new player's first level shows every kind of target with its points in its
// colour; from the second level on the card is gone.
class KindsCardFlow : public WindowFlow, public ::testing::WithParamInterface<int> {};

TEST_P(KindsCardFlow, TheFirstLevelsTitleShowsTheKindsAndTheirPoints) {
    const int level = GetParam();
    if (level > 0)
        storagetest::Spit(scratch / "PlayerData",
                          "{\"_level\":" + std::to_string(level) + ",\"_columnIndex\":0}");
    Start();
    Play(0.1f);
    auto* card = E().FindAnyOfType<KindsCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->IsShown(), level == 0);
    EXPECT_EQ(card->GetGameObject().ActiveSelf(), level == 0);
    if (level > 0) return;
    const Cars* cars = E().FindObjectOfType<Cars>();
    ASSERT_EQ(card->KindCount(), static_cast<int>(cars->Kinds().size()));
    std::vector<engine::Label*> labels;
    card->GetGameObject().GetComponentsInChildren(labels);
    for (const CarSettings* kind : cars->Kinds()) {
        const std::string points = "+" + std::to_string(kind->PointsAmount());
        const bool named = std::any_of(labels.begin(), labels.end(),
                                       [&](engine::Label* l) { return l->Text() == kind->Name(); });
        const bool scored = std::any_of(labels.begin(), labels.end(), [&](engine::Label* l) {
            return l->Text() == points && l->GetColor() == kind->KindColor();
        });
        EXPECT_TRUE(named && scored) << kind->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, KindsCardFlow, ::testing::Values(0, 1));

}  // namespace
