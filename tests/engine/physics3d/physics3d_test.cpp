/*
 * Checks 3D bodies, colliders and triggers by stepping a headless engine and comparing velocities,
 * positions and notifications with values worked out by hand. Helper components push a body on
 * each fixed step or record trigger messages, and a builder in the fixture makes balls with the
 * mass, gravity and constraints a case needs. Control passes both ways: a simulated body moves its
 * object's transform, and a transform set by code moves the body. With the frame time at 0.02
 * seconds, 50 steps are one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/physics3d_world.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "platform/headless/headless_runner.h"

using namespace engine;

namespace {

// Pushes its body with a force and a torque on each of the first `steps` fixed steps.
class Pusher : public Component {
public:
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    int steps = 1000;
    void FixedUpdate() override {
        // Tests the old value and then counts down, so steps = 1 pushes exactly once. The default
        // of 1000 lasts longer than any run in these tests.
        if (steps-- <= 0) return;
        auto* rb = GetGameObject().GetComponent<Rigidbody>();
        // A force acts for one step only, so a lasting push has to be added again each time. The
        // body is looked up without a null check; the object must have a Rigidbody before its
        // first fixed step.
        rb->AddForce(force);
        rb->AddTorque(torque);
    }
};

// Records trigger notifications as "+Other" and "-Other".
class TriggerLog : public Component {
public:
    std::vector<std::string> log;
    void OnTriggerEnter(Collider3D& other) override {
        log.push_back("+" + other.GetGameObject().Name());
    }
    void OnTriggerExit(Collider3D& other) override {
        log.push_back("-" + other.GetGameObject().Name());
    }
};

class Physics3DTest : public ::testing::Test {
protected:
    Physics3DTest() : runner(Options()) {}
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/physics3d";
        o.frameTime = 0.02f;
        return o;
    }
    Engine& E() { return runner.GetEngine(); }
    // Builds an object with a sphere collider and a body, placed before either is added. Gravity
    // has to be stated by each caller, because it changes the expected numbers.
    GameObject& Ball(const std::string& name, glm::vec3 at, float mass, bool gravity,
                     int constraints = 0) {
        GameObject& go = E().CreateObject(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<SphereCollider3D>().SetRadius(0.25f);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        rb.SetConstraints(constraints);
        return go;
    }
    platform::HeadlessRunner runner;
};

TEST_F(Physics3DTest, ContinuousForceAcceleratesByForceOverMassForTheStepsItIsApplied) {
    struct Case {
        const char* name;
        float mass;
        bool gravity;
        glm::vec3 force;
        int steps;
        int constraints;
        float velocityY;  // after one second
    };
    // After one second the expected speed is force / mass, plus gravity where it is on. So -9.8 /
    // 2 gives -4.9, and 19.62 / 2 = 9.81 just cancels gravity. A single step of force lasts 0.02
    // seconds and leaves -4.9 * 0.02 = -0.098.
    const Case cases[] = {
        {"pull of 9.8 on mass 2", 2, false, {0, -9.8f, 0}, 1000, 0, -4.9f},
        {"gravity alone", 1, true, {0, 0, 0}, 1000, 0, -9.81f},
        {"force holding up against gravity", 2, true, {0, 19.62f, 0}, 1000, 0, 0.0f},
        {"one step of force only", 2, false, {0, -9.8f, 0}, 1, 0, -9.8f / 2 * 0.02f},
        {"frozen y position", 2, false, {0, -9.8f, 0}, 1000, Rigidbody::FreezePositionY, 0.0f},
    };
    for (const Case& c : cases) {
        GameObject& ball = Ball(c.name, {0, 10, 0}, c.mass, c.gravity, c.constraints);
        auto& pusher = ball.AddComponent<Pusher>();
        pusher.force = c.force;
        pusher.steps = c.steps;
        runner.Step(50);
        auto* rb = ball.GetComponent<Rigidbody>();
        EXPECT_NEAR(rb->Velocity().y, c.velocityY, 1e-3f) << c.name;
        // The transform follows the body: after n steps of dt under a constant push, the
        // distance is a dt^2 n (n + 1) / 2, i.e. 0.51 a for one second of 50 steps.
        const float expectedY = c.steps >= 50 ? 10 + 0.51f * c.velocityY : 10 + c.velocityY;
        // The case with one step of force reaches its full -0.098 in the first step and keeps it
        // for all 50, so it ends at 10 - 0.098 = 9.902. The factor 0.51 applies to a push that
        // lasts the whole second.
        EXPECT_NEAR(ball.GetTransform().Position().y, expectedY, 1e-3f) << c.name;
        // Body and transform must agree after a step, whichever of the two a caller reads.
        EXPECT_NEAR(rb->Position().y, ball.GetTransform().Position().y, 1e-5f) << c.name;
        E().Destroy(ball);
        runner.Step();
    }
}

TEST_F(Physics3DTest, FrozenRotationHoldsUnderTorqueAndCodeStillTurnsTheBody) {
    struct Case {
        int constraints;
        bool turns;
    };
    // The torque acts about z. The last case freezes x and y only and must still turn, which shows
    // that each axis is held separately.
    for (const Case c : {Case{Rigidbody::FreezeRotation, false}, Case{Rigidbody::None, true},
                         Case{Rigidbody::FreezeRotationX | Rigidbody::FreezeRotationY, true}}) {
        GameObject& ball = Ball("Ball", {0, 0, 0}, 2, false, c.constraints);
        auto& pusher = ball.AddComponent<Pusher>();
        pusher.force = {0, -9.8f, 0};
        pusher.torque = {0, 0, 3};
        auto* rb = ball.GetComponent<Rigidbody>();
        // Gives the body a spin as well as a torque, so a frozen rotation has to suppress both.
        rb->SetAngularVelocity({0, 0, 2});
        runner.Step(25);
        // The dot product with the identity is the cosine of half the turn, so 1 means unturned,
        // and 0.999 is a turn of about 5 degrees. The absolute value is needed because a
        // quaternion and its negative are the same rotation.
        const float dot = std::abs(glm::dot(ball.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)));
        EXPECT_EQ(dot < 0.999f, c.turns) << c.constraints;
        // Freezing the rotation must not slow the fall: -4.9 for half a second gives -2.45 in
        // every case.
        EXPECT_NEAR(rb->Velocity().y, -2.45f, 1e-3f) << c.constraints;
        E().Destroy(ball);
        runner.Step();
    }
    // Setting the rotation from code turns a frozen body at once, transform included, and
    // the body keeps that rotation through later steps.
    GameObject& ball = Ball("Ball", {0, 0, 0}, 2, false, Rigidbody::FreezeRotation);
    auto* rb = ball.GetComponent<Rigidbody>();
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    rb->SetRotation(turned);
    // Read before any step runs, so the setter itself must have updated the transform. An unturned
    // ball would give about 0.707 here.
    EXPECT_GT(std::abs(glm::dot(ball.GetTransform().Rotation(), turned)), 0.9999f);
    runner.Step(10);
    EXPECT_GT(std::abs(glm::dot(rb->Rotation(), turned)), 0.9999f);
}

TEST_F(Physics3DTest, TransformsMovedByCodeMoveTheirBodies) {
    GameObject& ball = Ball("Ball", {0, 0, 0}, 1, false);
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetVelocity({1, 0, 0});
    runner.Step(50);
    EXPECT_NEAR(ball.GetTransform().Position().x, 1.0f, 1e-3f);
    // Writes to the transform and not to the body. The next step has to take the new place over
    // while keeping the velocity, so x goes from -5 to -4.
    ball.GetTransform().SetPosition({-5, 2, 0});
    runner.Step(50);
    // Moved by code, it carried on from there with its velocity.
    EXPECT_NEAR(rb->Position().x, -4.0f, 1e-3f);
    EXPECT_NEAR(rb->Position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);
    // The opposite direction: a position set on the body shows in the transform at once, without a
    // step.
    rb->SetPosition({7, 0, 0});
    EXPECT_NEAR(ball.GetTransform().Position().x, 7.0f, 1e-5f);
}

TEST_F(Physics3DTest, TriggersTellBothObjectsOnceOnEnterAndOnceOnLeave) {
    GameObject& zone = E().CreateObject("Zone");
    zone.AddComponent<BoxCollider3D>().SetSize({2, 2, 2});
    zone.GetComponent<BoxCollider3D>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    // A ball falling through under gravity, and a prop carried through by code.
    GameObject& ball = Ball("Ball", {0, 3, 0}, 1, true);
    auto& ballLog = ball.AddComponent<TriggerLog>();
    // The prop has a collider but no Rigidbody, so triggers must also notice objects that are
    // moved purely by their transform.
    GameObject& prop = E().CreateObject("Prop");
    prop.GetTransform().SetPosition({-4, 0, 0});
    prop.AddComponent<BoxCollider3D>().SetSize({0.5f, 0.5f, 0.5f});
    auto& propLog = prop.AddComponent<TriggerLog>();
    for (int i = 0; i < 100; ++i) {
        // The prop runs from x = -4 to 3.92. The zone reaches 1 from the centre and the prop 0.25,
        // so they overlap while x is between -1.25 and 1.25, from about i = 35 to i = 65.
        prop.GetTransform().SetPosition({-4 + 0.08f * i, 0, 0});
        runner.Step();
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(ballLog.log, (V{"+Zone", "-Zone"}));
    EXPECT_EQ(propLog.log, (V{"+Zone", "-Zone"}));
    // The zone hears an enter and a leave from both visitors. Single entries are counted instead
    // of comparing the whole list, so the order in which the two visitors come and go does not
    // matter.
    ASSERT_EQ(zoneLog.log.size(), 4u);
    EXPECT_EQ(std::count(zoneLog.log.begin(), zoneLog.log.end(), "+Ball"), 1);
    EXPECT_EQ(std::count(zoneLog.log.begin(), zoneLog.log.end(), "-Prop"), 1);
    // The ball went through: the trigger did not stop it.
    EXPECT_LT(ball.GetTransform().Position().y, -5.0f);
    auto& world = *E().GetSystem<Physics3DWorld>();
    EXPECT_EQ(world.TriggerPairCount(), 0u);

    // A collider that leaves while inside ends its overlap silently, and nothing reaches it.
    prop.GetTransform().SetPosition({0, 0, 0});
    runner.Step();
    EXPECT_EQ(world.TriggerPairCount(), 1u);
    // The pair must be dropped by the deactivation itself, as the count is read before another
    // step.
    prop.SetActive(false);
    EXPECT_EQ(world.TriggerPairCount(), 0u);
    E().Destroy(zone);
    runner.Step(3);
    // The second "+Zone" has no "-Zone" after it, although the prop was switched off inside the
    // zone and the zone was then destroyed.
    EXPECT_EQ(propLog.log, (V{"+Zone", "-Zone", "+Zone"}));
    EXPECT_EQ(world.BodyCount(), 1u);  // the ball alone
}

TEST_F(Physics3DTest, TemplatesCarryBodyAndColliderFields) {
    GameObject& moon =
        E().Instantiate(*E().Resources().Load<Template>("Templates/Moon"), {0, 4, 0});
    auto* rb = moon.GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass(), 2.0f);
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_EQ(rb->Constraints(), Rigidbody::FreezeRotation);
    // The collider must have found the body on its own object, whichever of the two the template
    // lists first.
    EXPECT_EQ(moon.GetComponent<SphereCollider3D>()->AttachedRigidbody(), rb);
    auto* field = moon.GetComponentInChildren<BoxCollider3D>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsTrigger());
    EXPECT_EQ(field->Size(), glm::vec3(3));
    // One second is long enough for gravity to show: a falling body would be about 5 units lower.
    runner.Step(50);
    EXPECT_NEAR(moon.GetTransform().Position().y, 4.0f, 1e-5f);  // no gravity on it
}

}  // namespace
