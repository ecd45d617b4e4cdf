#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;

namespace {

LevelOptions Frames(float frameTime) {
    LevelOptions o;
    o.frameTime = frameTime;
    return o;
}

// The heading angle normalised to (-180, 180].
float Heading(const Car* car) {
    float z = car->GetTransform().LocalEulerAngles().z;
    while (z > 180.0f) z -= 360.0f;
    while (z <= -180.0f) z += 360.0f;
    return z;
}

struct HeadingCase {
    glm::vec2 parentAt;  // the group's target stays at the origin
    float angle;
};

TEST(GroupTurnTest, EveryCarFacesTheHeadingFromTheGroupParentToItsTarget) {
    const HeadingCase cases[] = {
        {{0.0f, -1.0f}, 0.0f},    // straight up
        {{-1.0f, 0.0f}, -90.0f},  // to the right
        {{1.0f, 0.0f}, 90.0f},    // to the left
        {{0.0f, 0.0f}, -90.0f},   // on the target: no heading
        {{1.0f, 1.0f}, 135.0f},   // down and to the left
    };
    LevelRun run(Frames(0.05f));
    Cars& cars = run.Get<Cars>();
    CarsMover& mover = run.Get<CarsMover>();
    cars.CreateCarsByScheme({0.0f, 0.0f}, CarsSchemeType::ThreeHorizontal, nullptr);
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent at " << c.parentAt.x << ", " << c.parentAt.y);
        cars.CarsParent()->SetPosition({c.parentAt, 0.0f});
        mover.CarsRotationHandler();
        run.Runner().Step();
        for (const Car* car : support::Column(cars))
            EXPECT_NEAR(car->TrackRenderer()->GetColor().a, 0.0f, 1e-6f);
        run.Runner().StepSeconds(0.55f);  // the turn, then the track fading back in
        for (const Car* car : support::Column(cars)) {
            EXPECT_NEAR(Heading(car), c.angle, 1e-3f);
            EXPECT_NEAR(car->TrackRenderer()->GetColor().a, 1.0f, 1e-6f);
        }
    }
}

class MovingGroupTurnTest : public ::testing::TestWithParam<float> {};

// While the group moves, every fixed step starts the turn again: whatever the frame rate, the
// cars face the heading within the turn's 0.3 s, and their tracks stay faded out.
TEST_P(MovingGroupTurnTest, CarsFaceTheHeadingWithinATurnWhileTheGroupMoves) {
    LevelRun run(Frames(GetParam()));
    Cars& cars = run.Get<Cars>();
    CarsMover& mover = run.Get<CarsMover>();
    run.Get<CameraMover>().CameraHolder().SetPosition({30.0f, 0.0f, 0.0f});  // a long way to go
    run.StartGame();
    run.Get<CameraMover>().CanMove = false;
    ASSERT_EQ(cars.TempColumn().size(), 1u);
    cars.TempColumn()[0]->GetDamage();  // a dying car turns with its group all the same
    run.Runner().StepSeconds(0.5f);
    ASSERT_EQ(cars.TempColumn().size(), 1u);
    const glm::vec3 p = cars.CarsParent()->Position();
    ASSERT_GT(mover.TargetPosition().x, 20.0f);
    const float heading = CarsMover::HeadingAngle({p.x, p.y}, mover.TargetPosition());
    for (const Car* car : support::Column(cars)) {
        EXPECT_NEAR(Heading(car), heading, 0.5f);
        EXPECT_LT(car->TrackRenderer()->GetColor().a, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, MovingGroupTurnTest,
                         ::testing::Values(0.05f, 1.0f / 60.0f, 1.0f / 120.0f));

TEST(GroupMoveTest, OnArrivalTheBoxIsPlacedAroundTheCameraAndTheNewTargetLiesInIt) {
    LevelRun run(Frames(0.05f));
    CarsMover& mover = run.Get<CarsMover>();
    Cars& cars = run.Get<Cars>();
    run.Get<CameraMover>().CameraHolder().SetPosition({10.0f, 4.0f, 0.0f});
    mover.CanMove = true;  // the column is empty: the group moves all the same
    run.Runner().StepFrame(0.02f);
    const Borders& box = mover.CarsBorders();
    EXPECT_FLOAT_EQ(box.XBorder().MinValue, 7.0f);
    EXPECT_FLOAT_EQ(box.XBorder().MaxValue, 13.0f);
    EXPECT_FLOAT_EQ(box.YBorder().MinValue, 0.0f);
    EXPECT_FLOAT_EQ(box.YBorder().MaxValue, 8.0f);
    const glm::vec2 target = mover.TargetPosition();
    EXPECT_GE(target.x, 7.0f);
    EXPECT_LE(target.x, 13.0f);
    EXPECT_GE(target.y, 0.0f);
    EXPECT_LE(target.y, 8.0f);
    const glm::vec3 at = cars.CarsParent()->Position();
    EXPECT_NEAR(glm::length(at), 8.0f / 10.0f * 0.02f, 1e-6f);
    // The box stays where it was placed while the camera moves on.
    run.Get<CameraMover>().CameraHolder().SetPosition({-10.0f, -4.0f, 0.0f});
    run.Runner().StepFrame(0.02f);
    EXPECT_FLOAT_EQ(mover.CarsBorders().XBorder().MinValue, 7.0f);
}

class CarDamageTest : public ::testing::Test {
protected:
    CarDamageTest() {
        run.StartGame();
        car = cars.TempColumn().at(0).Get();
        listening = run.UI().AddListener(UIEventType::CarRemovedAction, [this](Hashtable*) {
            ++removals;
            removedAt = car->GetTransform().Position();
        });
    }
    engine::GameObject* Explosion() { return run.Engine().Find("Boom"); }

    LevelRun run{Frames(0.05f)};

    Cars& cars = run.Get<Cars>();
    Car* car = nullptr;
    int removals = 0;
    glm::vec3 removedAt{0.0f};
    engine::Subscription listening;
};

TEST_F(CarDamageTest, TheBodyFadesInTwoStagesThenTheCarLeavesOnceAndExplodesWhereItWas) {
    engine::Handle<Car> weak(car);
    engine::SpriteRenderer& body = *car->BodyRenderer();
    engine::SpriteRenderer& lights = *car->LightsRenderer();
    car->GetDamage();
    run.Runner().Step(2);
    car->GetDamage();      // a second hit during the fades changes nothing
    run.Runner().Step(4);  // 0.3 s
    EXPECT_NEAR(body.GetColor().a, 0.9f, 1e-3f);
    EXPECT_NEAR(lights.GetColor().a, 1.0f, 1e-3f);
    car->GetDamage();
    run.Runner().Step(5);  // 0.55 s: still in its column, still found by the ray
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(cars.TempColumn().size(), 1u);
    EXPECT_LT(body.GetColor().a, 0.9f);
    EXPECT_GT(body.GetColor().a, 0.2f);
    run.Runner().Step();  // 0.6 s
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(cars.TempColumn().empty());
    EXPECT_FALSE(weak);
    run.Runner().StepSeconds(1.0f);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(cars.DownedPlanesAmount, 1);
    // The group kept moving all along; the burst is where the car was, at the top level.
    engine::GameObject* boom = Explosion();
    ASSERT_NE(boom, nullptr);
    EXPECT_NE(removedAt, glm::vec3(0.0f));
    EXPECT_EQ(boom->GetTransform().Position(), removedAt);
    EXPECT_EQ(boom->GetTransform().Parent(), nullptr);
}

TEST_F(CarDamageTest, TheLastFadesEndWithTheLightsOutAndTheBodyAtOneFifth) {
    float bodyAlpha = -1.0f, lightsAlpha = -1.0f;
    const engine::Subscription listening =
        run.UI().AddListener(UIEventType::CarRemovedAction, [&](Hashtable*) {
            bodyAlpha = car->BodyRenderer()->GetColor().a;
            lightsAlpha = car->LightsRenderer()->GetColor().a;
        });
    car->GetDamage();
    run.Runner().StepSeconds(0.65f);
    EXPECT_FLOAT_EQ(bodyAlpha, 0.2f);
    EXPECT_FLOAT_EQ(lightsAlpha, 0.0f);
}

}  // namespace
