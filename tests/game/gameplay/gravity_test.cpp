/*
 * Tests the pull of an attractor on rigid bodies, and the relay of trigger events from an observer
 * to its owner. Most tests build an empty world with one planet, add bodies by code and run whole
 * fixed steps, so that velocities can be compared with acceleration times time. One test loads
 * scenes instead, to check that a body finds its attractor there and that a load without one fails
 * with a useful message.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "game/gameplay/components_run.h"
#include "game/gameplay/gravity_attractor.h"
#include "game/gameplay/gravity_body.h"
#include "game/gameplay/i_triggable.h"
#include "game/gameplay/simple_observer.h"

using namespace game;
using componentstest::Scene;
using support::LevelRun;

namespace {

// Compares axis by axis: each component may differ by less than eps, so the distance between the
// points can be slightly more than eps.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// An empty scene with an attractor at PlanetAt, and bodies made as scene content makes them.
class World {
public:
    static constexpr glm::vec3 PlanetAt{1.0f, 2.0f, 0.0f};

    World() { planet.GetTransform().SetPosition(PlanetAt); }
    // Construct is called by hand here, since an object made by code is not bound to the attractor
    // by a scene load.
    GravityBody& Body(const glm::vec3& at, float mass,
                      const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        engine::GameObject& o = run.Engine().CreateObject("Body");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(rotation);
        o.AddComponent<engine::Rigidbody>().SetMass(mass);
        o.AddComponent<engine::SphereCollider3D>().SetRadius(0.25f);
        auto& body = o.AddComponent<GravityBody>();
        body.Construct(attractor);
        return body;
    }
    static engine::Rigidbody& Rb(GravityBody& b) {
        return *b.GetGameObject().GetComponent<engine::Rigidbody>();
    }
    // Runs frames of exactly one fixed step each; returns the steps run.
    int FixedSteps(int n) {
        int steps = 0;
        for (int i = 0; i < n; ++i) {
            run.Runner().StepFrame(run.Engine().Time().fixedDeltaTime);
            // Adds up what the engine reports instead of trusting n, so that a caller can notice a
            // frame that ran no step or several.
            steps += run.Engine().Time().fixedStepsThisFrame;
        }
        return steps;
    }

    // The order of these members matters: they are initialized from top to bottom, the planet is
    // made by the run's engine, and the attractor is added to the planet.
    LevelRun run{Scene("Empty")};
    engine::GameObject& planet = run.Engine().CreateObject("Planet");
    GravityAttractor& attractor = planet.AddComponent<GravityAttractor>();
};

// The expected acceleration is a force of 9.8 divided by the mass, whatever the distance: mass 2
// at 10 units gives 4.9, mass 4 at 5 units gives 2.45. Its direction is opposite to the offset.
struct PullCase {
    const char* name;
    glm::vec3 offset;  // from the attractor
    float mass;
    glm::vec3 acceleration;
};

TEST(GravityTest, EachBodyAcceleratesByTheForceOverItsMassTowardTheAttractorAndStandsOnIt) {
    const PullCase cases[] = {
        {"exactly at the attractor", {0, 0, 0}, 1.0f, {0, 0, 0}},
        {"mass 2 at 10 above", {0, 10, 0}, 2.0f, {0, -4.9f, 0}},
        {"mass 1 at 3 to the left", {-3, 0, 0}, 1.0f, {9.8f, 0, 0}},
        {"mass 4 at 5 below", {0, -5, 0}, 4.0f, {0, 2.45f, 0}},
        {"mass 0.5 at 4 in front, off the plane", {0, 0, -4}, 0.5f, {0, 0, 19.6f}},
    };
    // Bodies start tilted by 70 degrees, so standing upright at the end can only come from being
    // turned during the steps.
    const glm::quat tilted =
        glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(1, 0, 1)));
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GravityBody& body = world.Body(World::PlanetAt + c.offset, c.mass, tilted);
        engine::Rigidbody& rb = World::Rb(body);
        // Checked before the first step: the body has already switched off the engine's own
        // gravity, which would add to the pull, and frozen rotation by physics.
        EXPECT_FALSE(rb.UseGravity());
        EXPECT_EQ(rb.Constraints(), engine::Rigidbody::FreezeRotation);
        const int steps = world.FixedSteps(10);
        ASSERT_EQ(steps, 10);
        // Ten steps of 0.02 s are 0.2 s, so mass 2 should reach 4.9 * 0.2 = 0.98 units per second
        // downward.
        EXPECT_TRUE(Near(rb.Velocity(), c.acceleration * (0.02f * steps), 1e-4f));
        // With a zero offset there is no direction to stand along, and normalizing it would divide
        // by zero, so that case checks instead that the body stays where it is.
        if (glm::length(c.offset) > 0.0f)
            EXPECT_TRUE(Near(rb.Rotation() * glm::vec3(0, 1, 0), glm::normalize(c.offset), 1e-4f));
        else
            EXPECT_TRUE(Near(rb.Position(), World::PlanetAt));
    }
}

TEST(GravityTest, RotationChangesOnlyThroughTheAttractorAndSwitchingOffKeepsTheVelocity) {
    World world;
    GravityBody& body = world.Body(World::PlanetAt + glm::vec3(0, 10, 0), 2.0f);
    engine::Rigidbody& rb = World::Rb(body);
    EXPECT_TRUE(body.IsAttractActive());
    for (int i = 0; i < 10; ++i) {
        // Torque is applied again before each step, so a single step that let it through would
        // show as spin.
        rb.AddTorque({5, -3, 8});
        world.FixedSteps(1);
    }
    EXPECT_EQ(rb.AngularVelocity(), glm::vec3(0.0f));
    EXPECT_TRUE(Near(rb.Rotation() * glm::vec3(0, 1, 0), {0, 1, 0}));

    body.ChangeAttractActivation(false);
    EXPECT_FALSE(body.IsAttractActive());
    const glm::vec3 v = rb.Velocity();
    const glm::vec3 p = rb.Position();
    EXPECT_LT(v.y, -0.5f);
    const int steps = world.FixedSteps(25);
    EXPECT_TRUE(Near(rb.Velocity(), v, 1e-5f));
    // With the pull off the motion is uniform: 25 steps are 0.5 s, so the body moves by half its
    // velocity.
    EXPECT_TRUE(Near(rb.Position(), p + v * (0.02f * steps), 1e-3f));

    body.ChangeAttractActivation(true);
    world.FixedSteps(5);
    // Five steps are 0.1 s of renewed pull, which adds 4.9 * 0.1 = 0.49 to the downward speed it
    // had kept.
    EXPECT_NEAR(rb.Velocity().y, v.y - 4.9f * 0.1f, 1e-4f);
}

TEST(GravityTest, BodiesDriftOnUnpulledOnceTheirAttractorIsDestroyed) {
    World world;
    engine::Rigidbody& rb = World::Rb(world.Body(World::PlanetAt + glm::vec3(0, 10, 0), 2.0f));
    world.FixedSteps(10);
    world.run.Engine().Destroy(world.planet);
    world.FixedSteps(1);  // the planet goes at the end of this frame
    // Taken only after the frame that removes the planet, because that frame's step may still have
    // pulled the body.
    const glm::vec3 v = rb.Velocity();
    EXPECT_LT(v.y, -0.9f);
    world.FixedSteps(20);
    EXPECT_TRUE(Near(rb.Velocity(), v, 1e-5f));
}

TEST(GravitySceneTest, ABodyInASceneIsBoundToItsAttractorAndWithoutOneTheLoadSaysSo) {
    {
        LevelRun run(Scene("Gravity"));  // a moon of mass 2 at 10 above the planet
        engine::Rigidbody& moon = *run.Engine().Find("Moon")->GetComponent<engine::Rigidbody>();
        int steps = 0;
        for (int frame = 0; frame < 50; ++frame) {
            run.Runner().Step();
            steps += run.Engine().Time().fixedStepsThisFrame;
        }
        // Without this, a run with no fixed steps would pass the next check by comparing zero with
        // zero.
        EXPECT_GT(steps, 20);
        EXPECT_NEAR(moon.Velocity().y, -4.9f * 0.02f * steps, 1e-3f);
        EXPECT_NEAR(moon.Velocity().x, 0.0f, 1e-5f);
    }
    platform::HeadlessOptions o;
    o.resourcesRoot = componentstest::Root();
    platform::HeadlessRunner runner(o);
    game::InstallGame(runner.GetEngine());
    try {
        runner.LoadScene("GravityWithoutAttractor");
        FAIL() << "the scene loaded";
    } catch (const std::exception& e) {
        // It names the body that needs one and what is missing.
        const std::string message = e.what();
        EXPECT_NE(message.find("Moon"), std::string::npos) << message;
        EXPECT_NE(message.find("no GravityAttractor"), std::string::npos) << message;
    }
}

// An owner that keeps what it is told.
class Recorder : public ITriggable {
public:
    void TriggerEnter(engine::Collider3D& other) override { events.push_back({"enter", &other}); }
    void TriggerExit(engine::Collider3D& other) override { events.push_back({"exit", &other}); }
    std::vector<std::pair<std::string, engine::Collider3D*>> events;
};

TEST(GravityTest, AnObserverRelaysItsTriggerToItsOwnerAndDropsEventsWithoutOne) {
    World world;
    engine::GameObject& zone = world.run.Engine().CreateObject("Zone");
    zone.GetTransform().SetPosition({0, 0, 0});
    zone.AddComponent<engine::SphereCollider3D>().SetTrigger(true);
    auto& observer = zone.AddComponent<SimpleObserver>();
    // A ball that passes through the zone along x, twice.
    engine::GameObject& ball = world.run.Engine().CreateObject("Ball");
    ball.GetTransform().SetPosition({-3, 0, 0});
    auto& rb = ball.AddComponent<engine::Rigidbody>();
    // The ball has no GravityBody, so with the engine's gravity off as well it flies straight
    // along x.
    rb.SetUseGravity(false);
    auto& sphere = ball.AddComponent<engine::SphereCollider3D>();
    sphere.SetRadius(0.2f);
    // At 10 units per second, 40 steps of 0.02 s carry the ball 8 units, from x = -3 to x = 5, in
    // one side of the zone and out of the other. Each pass should therefore give one enter and one
    // exit.
    auto pass = [&] {
        rb.SetPosition({-3, 0, 0});
        rb.SetVelocity({10, 0, 0});
        world.FixedSteps(40);
    };

    pass();  // nobody listens yet
    Recorder first, second;
    observer.Setup(&first);
    pass();
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[0],
              std::make_pair(std::string("enter"), static_cast<engine::Collider3D*>(&sphere)));
    EXPECT_EQ(first.events[1],
              std::make_pair(std::string("exit"), static_cast<engine::Collider3D*>(&sphere)));
    observer.Setup(&second);  // a later owner replaces the first
    pass();
    // Still the two events of its own pass: the first owner hears nothing once it has been
    // replaced.
    EXPECT_EQ(first.events.size(), 2u);
    EXPECT_EQ(second.events.size(), 2u);
}

}  // namespace
