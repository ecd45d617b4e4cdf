/*
 * Checks when the first-play hand is visible, through both its active flag and the alpha of its
 * sprite. Taps and drags go in through the input queue, with the scene stepped in between so that
 * the game handles them as it would a player's finger. One test runs a table of saves from play to
 * a second drag; the other restarts the scene while the hand is up.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/sprite_renderer.h"
#include "game/gameplay/tutorial.h"
#include "support/game_scene.h"

using namespace game;
using support::LevelRun;

namespace {

struct HintCase {
    const char* name;
    std::optional<int> savedLevel;  // none: a new player with no save
    bool shows;
};

TEST(FirstPlayHintTest, TheHandShowsOnTheFirstLevelFromPlayUntilTheFirstDrag) {
    const HintCase cases[] = {
        {"a new player", std::nullopt, true},
        {"a player whose first level is still to finish", 0, true},
        {"a player past the first level", 1, false},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRun run(support::Game(c.savedLevel));
        Tutorial& hint = run.Get<Tutorial>();
        // Reads the renderer at each call, so it must not be called before the null check below
        // has passed.
        auto alpha = [&] { return hint.Renderer()->GetColor().a; };
        run.Runner().Step();
        ASSERT_NE(hint.Renderer(), nullptr);
        EXPECT_EQ(alpha(), 0.0f);  // hidden before play
        support::TapPlay(run);
        run.Runner().StepSeconds(3.0f);  // it waits for the player however long that takes
        EXPECT_EQ(hint.IsActive, c.shows);
        EXPECT_EQ(alpha(), c.shows ? 1.0f : 0.0f);

        // The press, the move and the release are each followed by at least one step, so the drag
        // is spread over several frames. In the case where the hand never showed, the same checks
        // prove that a drag does not bring it up.
        const glm::vec2 finger{270.0f, 400.0f};
        run.Input().QueuePointerDown(0, finger);
        run.Runner().Step();
        run.Input().QueuePointerMove(0, finger + glm::vec2(30.0f, 20.0f));
        run.Runner().Step();
        run.Input().QueuePointerUp(0, finger + glm::vec2(30.0f, 20.0f));
        run.Runner().StepSeconds(1.0f);
        EXPECT_FALSE(hint.IsActive);
        EXPECT_EQ(alpha(), 0.0f);
        // Later drags change nothing.
        run.Input().QueuePointerDown(0, finger);
        run.Runner().Step();
        run.Input().QueuePointerMove(0, finger - glm::vec2(30.0f, 20.0f));
        run.Runner().StepSeconds(0.5f);
        EXPECT_FALSE(hint.IsActive);
        EXPECT_EQ(alpha(), 0.0f);
        run.Input().QueuePointerUp(0, finger);
        run.Runner().Step();
    }
}

TEST(FirstPlayHintTest, LeavingTheLevelWhileTheHandShowsStartsTheNextSceneWithItsOwnHint) {
    LevelRun run(support::Game());
    support::TapPlay(run);
    run.Runner().StepSeconds(0.5f);
    ASSERT_TRUE(run.Get<Tutorial>().IsActive);
    run.Engine().Scenes().ReloadActiveScene();  // the pause window's restart
    run.Runner().StepSeconds(0.5f);
    // Fetched again because the reload replaces the scene's objects; a reference taken before it
    // would refer to the old hint.
    Tutorial& hint = run.Get<Tutorial>();
    EXPECT_FALSE(hint.IsActive);
    support::TapPlay(run);
    run.Runner().StepSeconds(0.5f);
    EXPECT_TRUE(hint.IsActive);
}

}  // namespace
