/*
 * Runs the level in 0.05 s frames and checks bombed buildings, projectiles and the rotator against
 * the clock. A building is made first, then attacked; the bomb, the explosion and the building's
 * fades play out only as frames are stepped, so each check belongs to a fixed frame count. Objects
 * expected to vanish are watched through handles, which turn false once the object is destroyed.
 * The fixtures own the level run, and everything else they hold is a reference into it.
 */
#include <gtest/gtest.h>

#include "engine/core/resource_store.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/gameplay/building.h"
#include "game/gameplay/plane_attack.h"
#include "game/gameplay/projectile.h"
#include "game/gameplay/rotator.h"
#include "game/settings/data_service.h"
#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;

namespace {

// At 0.05 s a frame, Step(6) is 0.3 s, the length of one fade; the frame counts in the tests below
// depend on this value.
LevelOptions Frames() {
    LevelOptions o;
    o.frameTime = 0.05f;
    return o;
}

// `run` has to stay the first member: `bombing` and `ground` are references initialised from it,
// in declaration order. The constructor's body runs after all three, so the ground it hands to
// Initialize is already bound.
class BombingTest : public ::testing::Test {
protected:
    BombingTest() { bombing.Initialize(&ground); }
    const engine::Sprite* Sprite(const char* path) {
        return run.Engine().Resources().Load<engine::Sprite>(path);
    }
    float Alpha(const Building& b) { return b.Renderer()->GetColor().a; }

    LevelRun run{Frames()};
    PlaneAttack& bombing = run.Get<PlaneAttack>();
    engine::Transform& ground = run.Engine().Find("Ground")->GetTransform();
};

TEST_F(BombingTest, ABuildingFadesInOnTheGroundAndTheBombBreaksItInThreeFades) {
    bombing.CreateBuilding({2.0f, 3.0f});
    Building* building = bombing.NewBuilding();
    ASSERT_NE(building, nullptr);
    // The raw pointer is good only while the building lives; the last check goes through this
    // handle, as the building is destroyed by then.
    engine::Handle<Building> alive(building);
    EXPECT_EQ(building->GetTransform().Position(), glm::vec3(2.0f, 3.0f, 0.0f));
    EXPECT_EQ(building->GetTransform().Parent(), &ground);
    const char* whole[] = {"Sprites/house_whole", "Sprites/tower_whole"};
    const char* broken[] = {"Sprites/house_broken", "Sprites/tower_broken"};
    // The look is picked at random, so the test reads the index and expects that entry of both
    // lists: a house that was whole must not break into a tower.
    const int variant = building->RandomIndex();
    ASSERT_TRUE(variant == 0 || variant == 1);
    EXPECT_EQ(building->Renderer()->GetSprite(), Sprite(whole[variant]));
    // No frame has run since the building was made, so the fade-in is still at its start.
    EXPECT_FLOAT_EQ(Alpha(*building), 0.0f);
    run.Runner().Step(6);
    EXPECT_NEAR(Alpha(*building), 1.0f, 1e-3f);

    bombing.Attack({-5.0f, 0.0f});  // wherever it falls, the latest building breaks
    engine::GameObject* bomb = run.Engine().Find("Bomb");
    ASSERT_NE(bomb, nullptr);
    engine::Handle<engine::GameObject> bombAlive(bomb);
    run.Runner().Step(6);  // 0.3 s: the bomb has shrunk and gone, the explosion is up
    EXPECT_FALSE(bombAlive);
    ASSERT_NE(run.Engine().Find("Boom"), nullptr);
    EXPECT_EQ(run.Engine().Find("Boom")->GetTransform().Position(), glm::vec3(2.0f, 3.0f, 0.0f));
    // The explosion stands in the world on its own, unlike the building, which is a child of the
    // ground.
    EXPECT_EQ(run.Engine().Find("Boom")->GetTransform().Parent(), nullptr);
    run.Runner().Step(6);  // 0.6 s: faded out, now the broken look
    EXPECT_NEAR(Alpha(*building), 0.0f, 1e-3f);
    EXPECT_EQ(building->Renderer()->GetSprite(), Sprite(broken[variant]));
    run.Runner().Step(6);  // 0.9 s: broken and opaque, the explosion removed
    EXPECT_NEAR(Alpha(*building), 1.0f, 1e-3f);
    EXPECT_EQ(run.Engine().Find("Boom"), nullptr);
    EXPECT_TRUE(alive);
    run.Runner().Step(6);  // 1.2 s: faded out and destroyed
    EXPECT_FALSE(alive);
}

// Two buildings stand and the bomb is aimed right at the first, yet the second goes, because it
// was created last.
TEST_F(BombingTest, OnlyTheLatestBuildingBreaks) {
    bombing.CreateBuilding({0.0f, 0.0f});
    engine::Handle<Building> first(bombing.NewBuilding());
    bombing.CreateBuilding({4.0f, 0.0f});
    engine::Handle<Building> second(bombing.NewBuilding());
    bombing.Attack({0.0f, 0.0f});
    // Longer than the 1.2 s from attack to removal, so a building that was going to break would be
    // gone by now.
    run.Runner().StepSeconds(1.5f);
    EXPECT_FALSE(second);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->Renderer()->GetColor().a, 1.0f, 1e-3f);
}

class ProjectileTest : public ::testing::Test {
protected:
    // Does by hand what a launch needs, in order: instantiate the template, give the projectile
    // its data service through Construct, then Initialize it.
    Projectile& Launch(glm::vec2 at) {
        const auto* shot = run.Engine().Resources().Load<engine::Template>("Templates/Projectile");
        auto& object = run.Engine().Instantiate(*shot, glm::vec3(at, 0.0f));
        auto* projectile = object.GetComponent<Projectile>();
        projectile->Construct(run.Service<DataService>());
        projectile->Initialize();
        return *projectile;
    }
    LevelRun run{Frames()};
};

TEST_F(ProjectileTest, FliesUpThroughOtherCollidersAndIsGoneOnTouchingACar) {
    Cars& cars = run.Get<Cars>();
    cars.CreateCarsByScheme({-20.0f, 5.0f}, CarsSchemeType::One, nullptr);
    engine::Handle<Car> car(cars.TempColumn()[0]);
    Projectile& projectile = Launch({-20.0f, 0.0f});
    engine::Handle<Projectile> alive(&projectile);
    EXPECT_FLOAT_EQ(projectile.MoveSpeed(), 4.0f);
    // At 4 units a second it is at y = 4 after one second, still short of the car at y = 5.
    run.Runner().StepSeconds(1.0f);  // past the wall at y = 2
    ASSERT_TRUE(alive);
    EXPECT_NEAR(projectile.GetTransform().Position().y, 4.0f, 0.1f);
    EXPECT_NEAR(projectile.GetTransform().Position().x, -20.0f, 1e-4f);
    // Another 0.3 s would carry it 1.2 units on, to y = 5.2, so it must have met the car on the
    // way. The touch removes the projectile but does not kill the car.
    run.Runner().StepSeconds(0.3f);
    EXPECT_FALSE(alive);
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->IsKilled());
}

TEST_F(ProjectileTest, TheTrailStartsAfterItsDelayInRealTimeEvenWhenTheGameStandsStill) {
    Projectile& projectile = Launch({10.0f, 0.0f});
    auto* trail = projectile.GetGameObject().GetComponent<engine::ParticleSystem>();
    // With the scale at zero no game time passes, so only a delay counted in real time can run
    // out. It ends between 0.2 s and 0.3 s, while the projectile has not moved at all.
    engine::Time::SetTimeScale(0.0f);
    run.Runner().Step(4);  // 0.2 s
    EXPECT_FALSE(trail->IsEmitting());
    run.Runner().Step(2);
    EXPECT_TRUE(trail->IsEmitting());
    EXPECT_EQ(projectile.GetTransform().Position(), glm::vec3(10.0f, 0.0f, 0.0f));
    // The scale is set through a static call and not on this run, so it is put back to normal
    // here.
    engine::Time::SetTimeScale(1.0f);
}

TEST(RotatorTest, TurnsAFullTurnEveryDurationForeverUntilStopped) {
    LevelRun run(Frames());
    engine::Transform& spinner = run.Engine().Find("Spinner")->GetTransform();
    const auto angle = [&] { return spinner.LocalEulerAngles().z; };
    // Eleven frames are one to start and ten of 0.05 s. A quarter turn in 0.5 s makes a full turn
    // every 2 s.
    run.Runner().Step(11);  // the first frame starts it; 0.5 s later, a quarter turn
    // Comparing cosine and sine avoids caring whether the angle is reported as 90 or -270 degrees.
    // The cosine alone would also accept 270; the sine of 1 rules that out.
    EXPECT_NEAR(std::cos(glm::radians(angle())), 0.0f, 1e-3f);
    EXPECT_NEAR(std::sin(glm::radians(angle())), 1.0f, 1e-3f);
    run.Runner().StepSeconds(4.0f);  // two turns more
    EXPECT_NEAR(std::sin(glm::radians(angle())), 1.0f, 1e-3f);
    run.Get<Rotator>().StopRotate();
    // Taken after the stop, so the exact comparison below fails on the slightest further turn.
    const glm::quat stopped = spinner.LocalRotation();
    run.Runner().StepSeconds(0.5f);
    EXPECT_EQ(spinner.LocalRotation(), stopped);
}

}  // namespace
