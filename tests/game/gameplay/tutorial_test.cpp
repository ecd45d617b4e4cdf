/*
 * Tests the motion of the tutorial hand on a level stepped in frames of 0.05 s. Starting play
 * slides the hand to its goal in 0.5 s and then pulses its scale in legs of 0.3 s. Deactivating it
 * during the slide must freeze it in place, fade it out and keep the pulse from starting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "game/gameplay/tutorial.h"
#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;

namespace {

// The fixture's hand starts at (1.2, -5.5) with a scale of 0.8, its sprite on a child.
class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() { hint.Initialize(); }
    static LevelOptions Frames() {
        LevelOptions o;
        o.frameTime = 0.05f;
        return o;
    }
    float Scale() { return hint.Pointer()->LocalScale().x; }

    LevelRun run{Frames()};
    Tutorial& hint = run.Get<Tutorial>();
};

TEST_F(TutorialTest, TheHandSlidesDownThenPulsesBetweenItsScaleAnd115WithOutCirc) {
    ASSERT_NE(hint.Renderer(), nullptr);
    hint.BeginPlay();
    run.Runner().Step(10);  // 0.5 s
    EXPECT_NEAR(glm::length(hint.Pointer()->Position() - glm::vec3(0.0f, -3.1f, 0.0f)), 0.0f,
                1e-5f);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    run.Runner().Step(3);  // half of the first leg: OutCirc is well past half way
    // OutCirc at t = 0.5 is sqrt(1 - 0.25), about 0.866, so the scale has covered 0.303 of its
    // 0.35 and stands near 1.103.
    EXPECT_NEAR(Scale(), 0.8f + 0.35f * std::sqrt(0.75f), 2e-3f);
    const float legs[] = {1.15f, 0.8f, 1.15f, 0.8f};
    int n = 0;
    for (float end : legs) {
        // The first leg is already three steps in from the check above, so it needs only three
        // more; the others need all six.
        run.Runner().Step(n++ == 0 ? 3 : 6);  // each leg takes 0.3 s
        EXPECT_NEAR(Scale(), end, 2e-3f);
        EXPECT_EQ(hint.Pointer()->LocalScale(), glm::vec3(Scale()));
    }
}

TEST_F(TutorialTest, DeactivatingDuringTheSlideStopsItShortAndFadesTheHandWithNoPulse) {
    // Set by hand so that the false seen later must come from Deactivate.
    hint.IsActive = true;
    const glm::vec3 start = hint.Pointer()->Position();
    hint.BeginPlay();
    // Five steps are 0.25 s, half of the slide, so the hand has left its start but not reached its
    // goal.
    run.Runner().Step(5);
    hint.Deactivate();
    EXPECT_FALSE(hint.IsActive);
    const glm::vec3 stopped = hint.Pointer()->Position();
    EXPECT_NE(stopped, start);
    EXPECT_GT(glm::length(stopped - glm::vec3(0.0f, -3.1f, 0.0f)), 0.1f);
    run.Runner().Step(5);
    EXPECT_GT(hint.Renderer()->GetColor().a, 0.0f);
    run.Runner().Step(6);
    EXPECT_FLOAT_EQ(hint.Renderer()->GetColor().a, 0.0f);
    // Long enough for the rest of the slide and several pulse legs, had either still been running.
    run.Runner().StepSeconds(1.0f);
    EXPECT_EQ(hint.Pointer()->Position(), stopped);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
}

}  // namespace
