#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "support/game_scene.h"
#include "support/level_run.h"

using namespace game;
using engine::KeyCode;
using support::LevelRun;

namespace {

class KeysTest : public ::testing::Test {
protected:
    KeysTest() : run(support::RealGame()) { run.Runner().StepSeconds(0.2f); }
    void Press(KeyCode key) {
        run.Input().QueueKeyDown(key);
        run.Runner().Step();
        run.Input().QueueKeyUp(key);
        run.Runner().Step();
    }
    bool Shown(WindowType type) {
        WindowBase* w = run.UI().FindWindow(type);
        return w && w->IsWindowOpened();
    }
    LevelRun run;
};

// Enter or Space press the main button of the window on top: PLAY on the title, Resume on
// the pause window, Continue at the end. In play, where no window has one, they do nothing.
TEST_F(KeysTest, EnterAndSpacePressTheMainButtonOfTheWindowOnTop) {
    Press(KeyCode::Space);
    EXPECT_FALSE(Shown(WindowType::TapToPlayWindow));
    EXPECT_TRUE(Shown(WindowType::HUD));
    Press(KeyCode::Enter);
    Press(KeyCode::Space);
    EXPECT_TRUE(Shown(WindowType::HUD));  // in play the keys are no pause
    EXPECT_FALSE(run.UI().FindWindow(WindowType::Pause));

    Press(KeyCode::Escape);
    ASSERT_TRUE(Shown(WindowType::Pause));
    Press(KeyCode::Enter);
    EXPECT_FALSE(run.UI().FindWindow(WindowType::Pause));
    EXPECT_TRUE(Shown(WindowType::HUD));

    run.Runner().StepSeconds(run.Get<HUDWindow>().LevelTime());
    ASSERT_TRUE(Shown(WindowType::DonatWindow));
    Press(KeyCode::Escape);  // the end is no level in play: nothing to pause
    EXPECT_FALSE(run.UI().FindWindow(WindowType::Pause));
    engine::Handle<DonatWindow> end(&run.Get<DonatWindow>());
    Press(KeyCode::Enter);
    run.Runner().Step();
    EXPECT_FALSE(end);  // continued: the next level's title
    EXPECT_TRUE(Shown(WindowType::TapToPlayWindow));
}

// Esc, P and Backspace pause a level in play; Esc and P resume it, Backspace does not. Before
// PLAY none of them pauses.
TEST_F(KeysTest, EscPAndBackspacePauseALevelInPlayAndEscOrPResumeIt) {
    Press(KeyCode::Escape);
    EXPECT_FALSE(run.UI().FindWindow(WindowType::Pause));
    EXPECT_TRUE(Shown(WindowType::TapToPlayWindow));
    Press(KeyCode::Enter);
    struct Case {
        KeyCode pause, resume;
        bool resumes;
    };
    const Case cases[] = {{KeyCode::Escape, KeyCode::Escape, true},
                          {KeyCode::P, KeyCode::P, true},
                          {KeyCode::Backspace, KeyCode::Backspace, false},
                          {KeyCode::Backspace, KeyCode::Escape, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::KeyCodeName(c.pause)) + " then " +
                     std::string(engine::KeyCodeName(c.resume)));
        if (!Shown(WindowType::Pause)) Press(c.pause);
        ASSERT_TRUE(Shown(WindowType::Pause));
        EXPECT_FALSE(Shown(WindowType::HUD));
        EXPECT_TRUE(engine::Time::IsPaused());
        Press(c.resume);
        EXPECT_EQ(Shown(WindowType::Pause), !c.resumes);
        EXPECT_EQ(Shown(WindowType::HUD), c.resumes);
        EXPECT_EQ(engine::Time::IsPaused(), !c.resumes);
    }
}

}  // namespace
