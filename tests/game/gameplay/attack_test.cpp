#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/gameplay/car_cursor.h"
#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;
using support::SceneComponent;

namespace {

// Frames of 0.125 s; the scene's retention delay unless another is given.
LevelOptions Attacking(float retentionDelay = -1.0f, float frameTime = 0.125f) {
    LevelOptions o;
    o.frameTime = frameTime;
    if (retentionDelay >= 0.0f)
        o.edit = [=](nlohmann::json& scene) {
            SceneComponent(scene, "Attack", "Attack")["_retentionDelay"] = retentionDelay;
        };
    return o;
}

const glm::vec3 Away{6.0f, 6.0f, 0.0f};

// The game running with nothing drifting: the first car at the origin, a second at (3, 0),
// and the crosshair (on the camera holder) away from both, the attack searching.
class AttackTest : public ::testing::Test {
protected:
    explicit AttackTest(LevelOptions options = Attacking()) : run(std::move(options)) {
        run.StartGame();
        run.Freeze();
        first = cars.TempColumn().at(0).Get();
        cars.CreateCar(first->carSettings, {3.0f, 0.0f});
        second = cars.TempColumn().at(1).Get();
        Aim(Away);
        run.Runner().Step(2);  // the lock of the game start finds nothing: back to searching
        EXPECT_EQ(attack.State(), AttackState::Search);
    }
    void Aim(const glm::vec3& at) { run.Get<CameraMover>().CameraHolder().SetPosition(at); }
    struct Frame {
        AttackState state;
        float timer;
    };
    Frame Step() {
        run.Runner().Step();
        return {attack.State(), attack.CheckTimer()};
    }

    LevelRun run;
    Cars& cars = run.Get<Cars>();
    Attack& attack = run.Get<Attack>();
    Car* first = nullptr;
    Car* second = nullptr;
};

TEST_F(AttackTest, Resting4FramesOnACarDamagesItOnThe6thThenSearchesAgain) {
    ASSERT_FLOAT_EQ(attack.RetentionDelay(), 0.5f);
    Aim({0.0f, 0.0f, 0.0f});
    const std::vector<std::pair<AttackState, float>> expected = {
        {AttackState::TimerCheck, 0.0f},    // 1: found
        {AttackState::TimerCheck, 0.125f},  // 2..5: timing
        {AttackState::TimerCheck, 0.25f},  {AttackState::TimerCheck, 0.375f},
        {AttackState::Attack, 0.0f},  // 5: 0.5 reached
        {AttackState::Search, 0.0f},  // 6: the hit
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        EXPECT_FALSE(first->IsKilled());
        const Frame f = Step();
        EXPECT_EQ(f.state, expected[i].first);
        EXPECT_FLOAT_EQ(f.timer, expected[i].second);
    }
    EXPECT_TRUE(first->IsKilled());
    EXPECT_FALSE(second->IsKilled());
    // Still under the crosshair while it fades: the next lock starts at once.
    EXPECT_EQ(Step().state, AttackState::TimerCheck);
}

TEST_F(AttackTest, TimeOnTargetIsKeptAcrossAMissAndTheNextCarFallsSooner) {
    Aim({0.0f, 0.0f, 0.0f});
    Step();  // found
    Step();
    EXPECT_FLOAT_EQ(Step().timer, 0.25f);
    Aim(Away);
    EXPECT_EQ(Step().state, AttackState::Search);  // lost: the time stays
    EXPECT_FLOAT_EQ(attack.CheckTimer(), 0.25f);
    Aim({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(Step().state, AttackState::TimerCheck);  // found
    EXPECT_FLOAT_EQ(Step().timer, 0.375f);
    EXPECT_EQ(Step().state, AttackState::Attack);
    Step();
    EXPECT_TRUE(second->IsKilled());
    EXPECT_FALSE(first->IsKilled());
}

TEST_F(AttackTest, LeavingTheCarOnTheAttackFrameDamagesNothing) {
    Aim({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_EQ(attack.State(), AttackState::Attack);
    Aim(Away);
    EXPECT_EQ(Step().state, AttackState::Search);
    EXPECT_FALSE(first->IsKilled());
    EXPECT_FALSE(second->IsKilled());
    EXPECT_FLOAT_EQ(attack.CheckTimer(), 0.0f);
}

TEST_F(AttackTest, TheCarUnderTheCrosshairOnTheAttackFrameIsTheOneHit) {
    Aim({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 5; ++i) Step();
    Aim({3.0f, 0.2f, 0.0f});
    Step();
    EXPECT_TRUE(second->IsKilled());
    EXPECT_FALSE(first->IsKilled());
}

class ImmediateAttackTest : public AttackTest {
protected:
    ImmediateAttackTest() : AttackTest(Attacking(0.0f)) {}
};

TEST_F(ImmediateAttackTest, WithNoDelayTheFirstFrameOnACarMovesToAttack) {
    Aim({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Step().state, AttackState::TimerCheck);  // found while searching
    EXPECT_EQ(Step().state, AttackState::Attack);
    EXPECT_EQ(Step().state, AttackState::Search);
    EXPECT_TRUE(first->IsKilled());
}

// A long delay, so that the lock animation runs undisturbed; frames of 0.05 s.
class CrosshairTest : public AttackTest {
protected:
    CrosshairTest() : AttackTest(Attacking(100.0f, 0.05f)) {}
    CarCursor& cursor = run.Get<CarCursor>();
    float Scale() { return cursor.GetTransform().LocalScale().x / cursor.DefaultScale().x; }
    engine::Color Colour() { return cursor.Renderer()->GetColor(); }
    static void ExpectColour(const engine::Color& actual, const engine::Color& expected) {
        EXPECT_NEAR(actual.r, expected.r, 2e-3f);
        EXPECT_NEAR(actual.g, expected.g, 2e-3f);
        EXPECT_NEAR(actual.b, expected.b, 2e-3f);
        EXPECT_NEAR(actual.a, expected.a, 2e-3f);
    }
};

TEST_F(CrosshairTest, ALockSwellsPulsesAndTakesTheAttackColoursAndReleasingRestoresTheRest) {
    ASSERT_EQ(cursor.AttackColors().size(), 2u);
    run.Runner().StepSeconds(0.5f);  // the release after the game start's empty lock
    ExpectColour(Colour(), cursor.DefaultColor());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Aim({0.0f, 0.0f, 0.0f});
    Step();                                // found
    Step();                                // the lock's first frame: the animations start
    EXPECT_NEAR(Colour().a, 0.5f, 1e-6f);  // half transparency at once
    run.Runner().Step(6);                  // 0.3 s
    EXPECT_NEAR(Scale(), 1.6f, 1e-3f);
    ExpectColour(Colour(), cursor.AttackColors()[0]);
    run.Runner().Step(6);  // 0.6 s
    EXPECT_NEAR(Scale(), 1.3f, 1e-3f);
    ExpectColour(Colour(), cursor.AttackColors()[1]);
    run.Runner().Step(6);  // 0.9 s
    EXPECT_NEAR(Scale(), 1.6f, 1e-3f);
    run.Runner().Step(6);  // 1.2 s
    EXPECT_NEAR(Scale(), 1.3f, 1e-3f);

    Aim(Away);
    Step();  // lost
    Step();  // searching: back to rest
    run.Runner().Step(6);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    ExpectColour(Colour(), cursor.DefaultColor());
    run.Runner().StepSeconds(1.0f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-6f);
    ExpectColour(Colour(), cursor.DefaultColor());
}

}  // namespace
