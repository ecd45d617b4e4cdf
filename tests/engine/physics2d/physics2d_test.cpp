#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics2d/rigidbody2d.h"
#include "platform/headless/headless_runner.h"

using namespace engine;

namespace {

// Records the contacts its object is told about, as "+Other" and "-Other".
class ContactLog : public Component {
public:
    std::vector<std::string> log;
    bool destroyOnContact = false;
    void OnContactBegin2D(Collider2D& other) override {
        log.push_back("+" + other.GetGameObject().Name());
        // Destroys the object from inside its own callback, so the world must cope with a collider
        // going away while contacts are being reported.
        if (destroyOnContact) GetGameObject().GetEngine().Destroy(GetGameObject());
    }
    void OnContactEnd2D(Collider2D& other) override {
        log.push_back("-" + other.GetGameObject().Name());
    }
};

// Flies along world +y by setting its transform every fixed step, as the game's shells do.
class Flyer : public Component {
public:
    float speed = 5.0f;
    void FixedUpdate() override {
        Transform& t = GetTransform();
        // With a step of 0.02 seconds and the default speed this moves 0.1 units per step. It sets
        // the transform and not a velocity, so the body has to pick the movement up from there.
        t.SetPosition(t.Position() + glm::vec3(0, speed * Time::FixedDeltaTime(), 0));
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    Physics2DTest() : runner(Options()) {}
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/physics2d";
        // Makes a frame as long as the fixed step these tests count on, so that step counts
        // translate directly into simulated time.
        o.frameTime = 0.02f;
        return o;
    }
    Engine& E() { return runner.GetEngine(); }
    // Creates an object with one collider of the given shape and returns the collider so that the
    // caller can size it. The object itself is handed back through out, if given, for adding
    // further components.
    template <class Shape>
    Shape& Make(const std::string& name, glm::vec2 at, GameObject** out = nullptr) {
        GameObject& go = E().CreateObject(name);
        go.GetTransform().SetPosition({at, 0});
        if (out) *out = &go;
        return go.AddComponent<Shape>();
    }
    // An empty string stands for no hit. The ray uses the default layers and trigger handling, so
    // ignored layers and triggers also come back as empty.
    std::string HitName(glm::vec2 origin, glm::vec2 dir, float length) {
        RaycastHit2D hit = Physics2D::Raycast(origin, dir, length);
        return hit ? hit.collider->GetGameObject().Name() : "";
    }
    platform::HeadlessRunner runner;
};

TEST_F(Physics2DTest, RaysFindTheFirstColliderIncludingOneThatHoldsTheirOrigin) {
    Make<BoxCollider2D>("Box", {0, 0}).SetSize({2, 1});
    Make<CircleCollider2D>("Circle", {5, 0}).SetRadius(1);
    Make<BoxCollider2D>("Hidden", {0, -4}).SetLayer(Layers::IgnoreRaycast);
    Make<BoxCollider2D>("Zone", {0, 8}).SetTrigger(true);
    struct Case {
        glm::vec2 origin, dir;
        float length;
        const char* hit;
        float distance;
    };
    // Sizes are full extents, so Box reaches 1 to each side and 0.5 up and down. From (0,3)
    // downwards its top is met after 3 - 0.5 = 2.5, and from (-5,0) its left side after 4.
    // Circle's edge is at x = 6, so the ray from x = 10 travels 4; the distance is in world units,
    // although the direction has length 2.
    const Case cases[] = {
        {{0, 0.2f}, {0, -1}, 0.1f, "Box", 0.0f},     // starts inside the box
        {{5.5f, 0}, {0, -1}, 0.1f, "Circle", 0.0f},  // starts inside the circle
        {{0, 3}, {0, -1}, 5, "Box", 2.5f},
        {{-5, 0}, {1, 0}, 20, "Box", 4.0f},      // the nearer of two along the ray
        {{10, 0}, {-2, 0}, 20, "Circle", 4.0f},  // direction need not be unit length
        {{0, 3}, {0, -1}, 1, "", 0},             // too short
        {{0, 3}, {0, 1}, 3, "", 0},              // the other way, through the trigger
        {{0, -2}, {0, -1}, 5, "", 0},            // only an "Ignore Raycast" collider there
        {{0, 8}, {0, -1}, 0.1f, "", 0},          // inside a trigger
        {{2, 2}, {0, 0}, 5, "", 0},              // no direction
    };
    for (const Case& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.dir, c.length);
        const std::string name = hit ? hit.collider->GetGameObject().Name() : "";
        EXPECT_EQ(name, c.hit) << c.origin.x << "," << c.origin.y;
        // The other fields are compared only for a hit, since a miss has no collider or distance
        // worth checking.
        if (hit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.hit;
        }
    }
    RaycastHit2D top = Physics2D::Raycast({0, 3}, {0, -1}, 5);
    EXPECT_NEAR(top.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(top.normal.y, 1.0f, 1e-3f);
    // A mask and the trigger switch open what the default ray passes by.
    EXPECT_EQ(Physics2D::Raycast({0, -2}, {0, -1}, 5, Layers::Everything)
                  .collider->GetGameObject()
                  .Name(),
              "Hidden");
    // This is the ray that hit Box above. A mask given by the caller replaces the default one, so
    // with UI alone the box is passed by.
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, {0, -1}, 5, Layers::Mask(Layers::UI)));
    // The layers stay at their default here and only the trigger setting changes, which shows that
    // the two filters work separately.
    EXPECT_EQ(Physics2D::Raycast({0, 8}, {0, -1}, 0.1f, Layers::DefaultRaycastLayers,
                                 QueryTriggers::Collide)
                  .collider->GetGameObject()
                  .Name(),
              "Zone");
}

TEST_F(Physics2DTest, ColliderUnderAMovedRotatedScaledParentIsHitWhereItIsDrawn) {
    GameObject& group = E().CreateObject("Group");
    GameObject& car = E().CreateObject("Car", &group.GetTransform());
    car.GetTransform().SetLocalPosition({1, 0, 0});
    car.AddComponent<BoxCollider2D>().SetSize({1, 0.5f});
    // The car's local position (1,0) is scaled to (2,0), turned to (0,2) and then moved by (10,0),
    // which gives (10,2). Its size (1, 0.5) doubles to (2,1). It is added before the group moves,
    // so its collider must follow changes made to a parent later on.
    group.GetTransform().SetPosition({10, 0, 0});
    group.GetTransform().SetLocalEulerAngles({0, 0, 90});
    group.GetTransform().SetLocalScale({2, 2, 1});
    // The car now sits at (10, 2), 2 long along world y and 1 across along x.
    EXPECT_EQ(HitName({10, 2.9f}, {0, -1}, 0.1f), "Car");
    // Across its length the car reaches 0.5 from x = 10, so 10.4 is inside. The next probe at 10.8
    // is outside, but would be inside if the long side still lay along x.
    EXPECT_EQ(HitName({10.4f, 2}, {0, -1}, 0.1f), "Car");
    EXPECT_EQ(HitName({10.8f, 2}, {0, -1}, 0.1f), "");  // inside only if it had not turned
    EXPECT_EQ(HitName({12, 0}, {0, -1}, 0.1f), "");     // where it would be without the turn
    // Moving and turning the group over frames: the crosshair on the car keeps finding it.
    for (int frame = 0; frame < 50; ++frame) {
        group.GetTransform().SetPosition({10 - 0.3f * frame, 0.2f * frame, 0});
        group.GetTransform().SetLocalEulerAngles({0, 0, 90.0f + 7.0f * frame});
        runner.Step();
        const glm::vec3 centre = car.GetTransform().Position();
        ASSERT_EQ(HitName({centre.x, centre.y}, {0, -1}, 0.1f), "Car") << frame;
        // The point lies 0.6 off the car's axis in its own space, beyond the half width of 0.25.
        // The group's scale enlarges both alike, so the point stays outside at every angle.
        const glm::vec3 beside = car.GetTransform().TransformPoint({0, 0.6f, 0});
        ASSERT_EQ(HitName({beside.x, beside.y}, {0, -1}, 0.01f), "") << frame;
    }
    // Scaling the group down shrinks the collider: a point 0.9 from the centre along the
    // car's length is inside at scale 2 (half length 1) and outside at scale 1.
    auto alongLength = [&] {
        const glm::vec3 c = car.GetTransform().Position();
        const glm::vec3 axis = car.GetTransform().Right();
        return glm::vec2(c.x + 0.9f * axis.x, c.y + 0.9f * axis.y);
    };
    EXPECT_EQ(HitName(alongLength(), {0, -1}, 0.01f), "Car");
    // No step runs between this change and the ray that follows, so the query itself must bring
    // the collider up to date.
    group.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(HitName(alongLength(), {0, -1}, 0.01f), "");
    // Moved to another parent, and then only that parent's parent moves: found where it is.
    GameObject& base = E().CreateObject("Base");
    GameObject& arm = E().CreateObject("Arm", &base.GetTransform());
    // With false the car keeps its local position (1,0) instead of its place in the world. Under
    // the unmoved Arm that puts it at world (1,0).
    car.GetTransform().SetParent(&arm.GetTransform(), false);
    EXPECT_EQ(HitName({1, 0}, {0, -1}, 0.1f), "Car");
    // Only the grandparent moves, and the car's own local values stay as they were. The collider
    // must still be found at (-20,5) + (1,0) = (-19,5).
    base.GetTransform().SetPosition({-20, 5, 0});
    EXPECT_EQ(HitName({1, 0}, {0, -1}, 0.1f), "");
    EXPECT_EQ(HitName({-19, 5}, {0, -1}, 0.1f), "Car");
}

// Until a dynamic body joins, the world itself holds the colliders that follow transforms;
// from then on Box2D does. The same scene moved the same way answers every query the same,
// to the bit, both ways: moves too small to follow, turns, rescales, circles, boxes, offsets,
// triggers, rays from inside and from outside.
TEST_F(Physics2DTest, QueriesAnswerTheSameToTheBitWhetherTheWorldOrBox2DHoldsTheColliders) {
    struct Answer {
        int hit;
        glm::vec2 point, normal;
        float distance;
        int under;
    };
    auto play = [&](bool dynamicBodyJoins) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        GameObject& group = E().CreateObject("Group");
        std::vector<GameObject*> objects;
        for (int i = 0; i < 40; ++i) {
            GameObject& o = E().CreateObject(std::to_string(i), &group.GetTransform());
            o.GetTransform().SetLocalPosition({4 * unit(random), 4 * unit(random), 0});
            o.GetTransform().SetLocalEulerAngles({0, 0, 180 * unit(random)});
            if (i % 3 == 0) {
                auto& circle = o.AddComponent<CircleCollider2D>();
                circle.SetRadius(0.4f + 0.2f * unit(random));
                circle.SetOffset({0.1f, 0});
            } else {
                auto& box = o.AddComponent<BoxCollider2D>();
                box.SetSize({0.6f + 0.3f * unit(random), 0.9f});
                box.SetOffset({0, 0.1f * unit(random)});
            }
            o.GetComponent<Collider2D>()->SetTrigger(i % 7 == 3);
            objects.push_back(&o);
        }
        auto indexOf = [&](const Collider2D* c) {
            for (size_t i = 0; i < objects.size(); ++i)
                if (c && &c->GetGameObject() == objects[i]) return static_cast<int>(i);
            return -1;
        };
        std::vector<Answer> answers;
        glm::vec2 at(0.0f);
        float turn = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == 1 && dynamicBodyJoins) {
                GameObject& ball = E().CreateObject("Ball");
                ball.GetTransform().SetPosition({100, 100, 0});
                ball.AddComponent<CircleCollider2D>();
                ball.AddComponent<Rigidbody2D>();
            }
            // Every fifth frame the group moves by less than the world follows, every fifth
            // but one it only turns by about what the world follows (1e-5 radians).
            switch (frame % 5) {
                case 0:
                    at += glm::vec2(3e-6f, 1e-6f);
                    turn += 1e-4f;
                    break;
                case 1:
                    turn += 5e-4f + 1e-4f * unit(random);
                    break;
                default:
                    at += glm::vec2(0.05f, 0.02f);
                    turn += 2.0f;
            }
            group.GetTransform().SetPosition({at, 0});
            group.GetTransform().SetLocalEulerAngles({0, 0, turn});
            Transform& own = objects[frame % objects.size()]->GetTransform();
            own.SetLocalEulerAngles(own.LocalEulerAngles() + glm::vec3(0, 0, 10));
            if (frame % 17 == 0) own.SetLocalScale({1.2f, 0.8f, 1});
            runner.Step();
            for (int q = 0; q < 20; ++q) {
                const glm::vec2 origin = at + 5.0f * glm::vec2(unit(random), unit(random));
                const float heading = 3.1415927f * unit(random);
                const glm::vec2 dir(std::cos(heading), std::sin(heading));
                const float length = 1.5f * (1.0f + unit(random));
                const QueryTriggers triggers =
                    q % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
                const RaycastHit2D hit =
                    Physics2D::Raycast(origin, dir, length, Layers::DefaultRaycastLayers, triggers);
                Collider2D* under =
                    Physics2D::OverlapPoint(origin, Layers::DefaultRaycastLayers, triggers);
                answers.push_back(
                    {indexOf(hit.collider), hit.point, hit.normal, hit.distance, indexOf(under)});
            }
        }
        E().Destroy(group);
        runner.Step();
        return answers;
    };
    const std::vector<Answer> kept = play(false);
    const std::vector<Answer> inBox2D = play(true);
    ASSERT_EQ(kept.size(), inBox2D.size());
    int hits = 0;
    int under = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const Answer& a = kept[i];
        const Answer& b = inBox2D[i];
        ASSERT_EQ(a.hit, b.hit) << i;
        ASSERT_EQ(a.under, b.under) << i;
        ASSERT_EQ(a.point, b.point) << i;
        ASSERT_EQ(a.normal, b.normal) << i;
        ASSERT_EQ(a.distance, b.distance) << i;
        hits += a.hit >= 0 && a.hit != a.under;
        under += a.under >= 0;
    }
    // Both kinds of answer were met often enough for the comparison to mean something.
    EXPECT_GT(hits, 200);
    EXPECT_GT(under, 200);
}

TEST_F(Physics2DTest, DynamicBodyThatJoinsLaterLandsOnCollidersTheWorldHeldTillThen) {
    GameObject* ground = nullptr;
    Make<BoxCollider2D>("Ground", {0, 0}, &ground).SetSize({10, 1});
    auto& groundLog = ground->AddComponent<ContactLog>();
    EXPECT_EQ(HitName({3, 2}, {0, -1}, 2.0f), "Ground");  // placed before any body
    ground->GetTransform().SetPosition({0, -1, 0});       // and moved since
    GameObject* ball = nullptr;
    Make<CircleCollider2D>("Ball", {0, 2}, &ball).SetRadius(0.5f);
    ball->AddComponent<Rigidbody2D>().SetGravityScale(1.0f);
    runner.Step(100);  // two seconds: it would have fallen 19 units
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_EQ(groundLog.log, std::vector<std::string>{"+Ball"});
    EXPECT_EQ(HitName({3, 2}, {0, -1}, 2.5f), "Ground");
}

TEST_F(Physics2DTest, CollidersMovedEveryStepWithoutABodyHoldNoGrowingMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    std::vector<GameObject*> cars;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = nullptr;
        Make<BoxCollider2D>("Car", {i, 0}, &go).SetSize({0.5f, 0.9f});
        cars.push_back(go);
    }
    auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (GameObject* car : cars)
                car->GetTransform().SetPosition(car->GetTransform().Position() +
                                                glm::vec3(0, 0.01f, 0));
            runner.Step();
            // A query can do work of its own to catch up with moved transforms, so it is part of
            // the loop being measured.
            HitName({0, 0}, {0, -1}, 0.1f);  // the crosshair's query each frame
        }
    };
    // Heap in use, large blocks (which the allocator maps apart) included.
    auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // The first hundred frames let reused storage reach its steady size, so that the baseline does
    // not mistake warming up for growth.
    play(100);
    const size_t before = inUse();
    play(2000);  // 200,000 moves
    // The margin of 65,536 bytes is about a third of a byte per move, so even one byte kept for
    // each move would fail here.
    EXPECT_LT(inUse(), before + 64 * 1024);
#endif
}

TEST_F(Physics2DTest, MovingBodyTellsBothObjectsOnceWhenItMeetsAndLeavesATransformFollower) {
    struct Case {
        const char* name;
        Rigidbody2D::BodyType type;
        bool trigger;
        bool passes;  // whether the shell flies on through the car
    };
    const Case cases[] = {
        {"kinematic", Rigidbody2D::BodyType::Kinematic, false, true},
        {"dynamic trigger", Rigidbody2D::BodyType::Dynamic, true, true},
        {"dynamic solid", Rigidbody2D::BodyType::Dynamic, false, false},
    };
    for (const Case& c : cases) {
        // The car gets a collider but no Rigidbody2D, so it stands for an object that merely
        // follows its transform. Only the shell's body differs between the cases.
        GameObject* car = nullptr;
        Make<BoxCollider2D>("Car", {0, 3}, &car).SetSize({1, 1});
        auto& carLog = car->AddComponent<ContactLog>();
        GameObject* shell = nullptr;
        Make<CircleCollider2D>("Shell", {0, 0}, &shell).SetRadius(0.1f);
        shell->GetComponent<Collider2D>()->SetTrigger(c.trigger);
        shell->AddComponent<Rigidbody2D>().SetType(c.type);
        shell->AddComponent<Flyer>();
        auto& shellLog = shell->AddComponent<ContactLog>();
        // At 0.1 units per step the shell would reach y = 10. The car covers y from 2.5 to 3.5 and
        // the shell has radius 0.1, so they touch from about 2.4 to 3.6, well inside the run.
        runner.Step(100);  // two seconds: 10 units of flight
        using V = std::vector<std::string>;
        if (c.passes) {
            EXPECT_EQ(carLog.log, (V{"+Shell", "-Shell"})) << c.name;
            EXPECT_EQ(shellLog.log, (V{"+Car", "-Car"})) << c.name;
            EXPECT_GT(shell->GetTransform().Position().y, 9.0f) << c.name;
        } else {
            // A solid dynamic shell is held at the car although Flyer keeps pushing its transform
            // upwards. The contact never ends, so neither log has a "-" entry.
            EXPECT_EQ(carLog.log, (V{"+Shell"})) << c.name;
            EXPECT_EQ(shellLog.log, (V{"+Car"})) << c.name;
            EXPECT_LT(shell->GetTransform().Position().y, 3.0f) << c.name;
        }
        // Both objects go and a frame passes before the next case puts new ones in the same
        // places, so that nothing from this case can touch them.
        E().Destroy(*car);
        E().Destroy(*shell);
        runner.Step();
    }
}

TEST_F(Physics2DTest, DestroyedOrDeactivatedObjectsLeaveTheWorldAndHearNothingMore) {
    GameObject* car = nullptr;
    Make<BoxCollider2D>("Car", {0, 0}, &car);
    auto& carLog = car->AddComponent<ContactLog>();
    GameObject* shell = nullptr;
    // Both colliders sit at the origin and overlap from the start, so the first step already
    // reports the contact.
    Make<CircleCollider2D>("Shell", {0, 0}, &shell).SetRadius(0.2f);
    shell->AddComponent<Rigidbody2D>().SetType(Rigidbody2D::BodyType::Kinematic);
    shell->AddComponent<ContactLog>().destroyOnContact = true;
    auto& world = *E().GetSystem<Physics2DWorld>();
    runner.Step();
    // The shell destroyed itself in its callback; the car heard the contact begin, never end.
    EXPECT_EQ(carLog.log, std::vector<std::string>{"+Shell"});
    // What remains is the car's collider; the shell's collider and the touching pair must be gone
    // by the end of that same step.
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.TouchingPairCount(), 0u);
    runner.Step(3);
    EXPECT_EQ(carLog.log, std::vector<std::string>{"+Shell"});

    // Switching the object off or on takes effect at once: the count and the rays are checked
    // without a step in between.
    car->SetActive(false);
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(HitName({0, 0}, {0, -1}, 0.1f), "");
    car->SetActive(true);
    EXPECT_EQ(HitName({0, 0}, {0, -1}, 0.1f), "Car");
    E().Destroy(*car);
    runner.Step();
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(HitName({0, 0}, {0, -1}, 0.1f), "");
}

TEST_F(Physics2DTest, DynamicBodyFallsUnderGravityOnlyWhenScaledAndDrivesItsTransform) {
    GameObject* still = nullptr;
    Make<CircleCollider2D>("Still", {0, 0}, &still);
    auto& stillBody = still->AddComponent<Rigidbody2D>();
    GameObject* falling = nullptr;
    Make<CircleCollider2D>("Falling", {5, 0}, &falling);
    falling->AddComponent<Rigidbody2D>().SetGravityScale(1.0f);
    GameObject* pushed = nullptr;
    Make<CircleCollider2D>("Pushed", {-5, 0}, &pushed);
    // Without gravity or another force the velocity stays constant, so one second takes the body
    // from x = -5 to -3.
    pushed->AddComponent<Rigidbody2D>().SetVelocity({2, 0});
    runner.Step(50);  // one second
    // The body was added without touching its gravity scale, so this also pins the default at 0:
    // gravity has to be asked for.
    EXPECT_EQ(stillBody.GravityScale(), 0.0f);
    EXPECT_NEAR(still->GetTransform().Position().y, 0.0f, 1e-5f);
    // The exact fall is 4.905, but 50 separate steps do not follow the formula exactly. If each
    // step adds its speed before moving, the fall is 0.51 * 9.81, about 5.0, which the tolerance
    // of 0.3 allows for.
    EXPECT_NEAR(falling->GetTransform().Position().y, -0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(pushed->GetTransform().Position().x, -3.0f, 1e-3f);
    EXPECT_EQ(HitName({-3, 0}, {0, -1}, 0.1f), "Pushed");
}

// Many bodies taken out and put back in an order that leaves gaps in the world's list (and
// closes them): each body that is in drives its own object with its own collider, and each
// that is out leaves its collider following the transform.
TEST_F(Physics2DTest, BodiesTakenOutAndPutBackInAnyOrderKeepTheirOwnColliders) {
    constexpr int Count = 100;
    std::vector<GameObject*> objects(Count);
    std::vector<Rigidbody2D*> bodies(Count);
    for (int i = 0; i < Count; ++i) {
        Make<CircleCollider2D>("Body" + std::to_string(i), {i * 3.0f, 0}, &objects[i]);
        bodies[i] = &objects[i]->AddComponent<Rigidbody2D>();
        bodies[i]->SetVelocity({0, 1});
    }
    runner.Step();
    auto isIn = [](int i) { return i % 3 != 0 || i % 7 == 0; };
    for (int i = 0; i < Count; ++i) bodies[i]->SetEnabled(false);  // the list is closed up
    for (int i = Count - 1; i >= 0; --i)
        if (isIn(i)) bodies[i]->SetEnabled(true);
    for (int i = 0; i < Count; i += 2)
        if (isIn(i)) bodies[i]->SetEnabled(false);  // gaps left open
    for (int i = 0; i < Count; i += 2)
        if (isIn(i)) bodies[i]->SetEnabled(true);
    std::vector<float> before(Count);
    for (int i = 0; i < Count; ++i) before[i] = objects[i]->GetTransform().Position().y;
    runner.Step(50);  // one second at 1 unit/s for the bodies in the world
    for (int i = 0; i < Count; ++i) {
        const float moved = objects[i]->GetTransform().Position().y - before[i];
        EXPECT_NEAR(moved, isIn(i) ? 1.0f : 0.0f, 1e-3f) << i;
        const glm::vec3 at = objects[i]->GetTransform().Position();
        EXPECT_EQ(HitName({at.x, at.y + 2}, {0, -1}, 2.0f), "Body" + std::to_string(i)) << i;
    }
}

TEST_F(Physics2DTest, TemplatesCarryColliderFieldsAndRefuseBadOnes) {
    auto* car = E().Resources().Load<Template>("Templates/Car");
    ASSERT_NE(car, nullptr);
    GameObject& copy = E().Instantiate(*car, {3, 0, 0});
    auto* box = copy.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), glm::vec2(0.6f, 1.2f));
    EXPECT_EQ(box->Offset(), glm::vec2(0, 0.1f));
    auto* sensor = copy.GetComponentInChildren<CircleCollider2D>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->IsTrigger());
    EXPECT_EQ(Layers::Name(sensor->Layer()), "Ignore Raycast");
    // With height 1.2 and offset 0.1 the unscaled box ends at y = 0.7. The point at 0.65 is
    // therefore inside only if the offset was applied; without it the box would end at 0.6.
    EXPECT_EQ(HitName({3, 0.65f}, {0, -1}, 0.01f), "Car");
    EXPECT_EQ(HitName({3, 2}, {0, -1}, 0.01f), "");
    // The never-running prototype stays out of the world.
    EXPECT_EQ(E().GetSystem<Physics2DWorld>()->ColliderCount(), 2u);
    try {
        // Loading and instantiating are both inside the try, so either may raise the error. The
        // message must lead from the file to the field at fault.
        E().Instantiate(*E().Resources().Load<Template>("Templates/BadLayer"));
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("BadLayer.json: field 'layer'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
