#include <gtest/gtest.h>

#include "game/app/core.h"
#include "support/level_run.h"

using namespace game;
using support::LevelRun;

namespace {

// The real scene's debug keys: R restarts, T toggles double speed.
class DebugKeysTest : public ::testing::Test {
protected:
    // Presses the keys together and lets go of them, one frame each.
    void Press(std::initializer_list<engine::KeyCode> keys) {
        for (engine::KeyCode k : keys) run.Input().QueueKeyDown(k);
        run.Runner().Step();
        for (engine::KeyCode k : keys) run.Input().QueueKeyUp(k);
        run.Runner().Step();
    }
    float Scale() { return engine::Time::TimeScale(); }

    LevelRun run{support::RealGame()};
};

TEST_F(DebugKeysTest, TheSpeedKeyTogglesBetweenDoubleAndNormal) {
    const float expected[] = {2.0f, 1.0f, 2.0f, 1.0f};
    for (float scale : expected) {
        Press({engine::KeyCode::T});
        EXPECT_FLOAT_EQ(Scale(), scale);
    }
    run.Input().QueueKeyDown(engine::KeyCode::T);
    run.Runner().Step(5);  // held: one toggle only
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

TEST_F(DebugKeysTest, BothKeysInOneFrameRestartAndToggleAndTheSpeedOutlivesTheScene) {
    engine::Handle<Core> before(&run.Get<Core>());
    Press({engine::KeyCode::R, engine::KeyCode::T});
    EXPECT_FALSE(before);  // a new scene
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    run.Runner().StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    // The new scene's keys start afresh: the first press sets double speed again.
    Press({engine::KeyCode::T});
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    Press({engine::KeyCode::T});
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
