#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/core/test_components.h"

using namespace engine;

namespace {

using TransformTest = coretest::EngineTest;

// The world values as a walk up the parents makes them on every read: what a kept world value
// must equal exactly, to the last bit, whatever changed since it was kept.
glm::mat4 WalkedLocalToWorld(const Transform& t) {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                        glm::mat4_cast(t.LocalRotation()) *
                        glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? WalkedLocalToWorld(*t.Parent()) * m : m;
}
glm::vec3 WalkedPosition(const Transform& t) {
    return t.Parent() ? glm::vec3(WalkedLocalToWorld(*t.Parent()) * glm::vec4(t.LocalPosition(), 1))
                      : t.LocalPosition();
}
glm::quat WalkedRotation(const Transform& t) {
    return t.Parent() ? WalkedRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
glm::vec3 WalkedScale(const Transform& t) {
    return t.Parent() ? WalkedScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}

// Random changes to a small forest (local and world setters, re-parenting with and without
// keeping the world placement), each followed by reading some of the objects: every read
// equals the walk, so no kept value outlives a change of its own transform or of a parent,
// and the pose read without working out the world values is the same to the bit.
TEST_F(TransformTest, KeptWorldValuesEqualAWalkUpTheParentsAfterAnyChange) {
    std::array<Transform*, 7> t{};
    for (size_t i = 0; i < t.size(); ++i) {
        Transform* parent = i == 0 || i == 4 ? nullptr : t[i - 1];
        t[i] = &E().CreateObject("Part", parent).GetTransform();
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::uniform_int_distribution<size_t> pick(0, t.size() - 1);
    for (int step = 0; step < 2000; ++step) {
        Transform& x = *t[pick(rng)];
        const glm::vec3 v(value(rng), value(rng), 0.0f);
        switch (rng() % 7) {
            case 0:
                x.SetLocalPosition(v);
                break;
            case 1:
                x.SetPosition(v);
                break;
            case 2:
                x.SetLocalEulerAngles({0, 0, v.x * 60});
                break;
            case 3:
                x.SetRotation(Transform::EulerToQuat({0, 0, v.y * 60}));
                break;
            case 4:
                x.SetLocalScale(glm::vec3(0.5f) + glm::abs(v) * 0.2f);
                break;
            case 5:
                x.SetParent(rng() % 3 == 0 ? nullptr : t[pick(rng)], rng() % 2 == 0);
                break;
            default:
                break;  // reads only
        }
        for (int reads = 0; reads < 3; ++reads) {
            const Transform& r = *t[pick(rng)];
            // Read first, while the world values may still be out of date.
            const Transform::Pose pose = r.WorldPose();
            ASSERT_EQ(pose.position, WalkedPosition(r)) << "step " << step;
            ASSERT_EQ(pose.rotation, WalkedRotation(r)) << "step " << step;
            ASSERT_EQ(pose.scale, WalkedScale(r)) << "step " << step;
            ASSERT_EQ(r.Position(), WalkedPosition(r)) << "step " << step;
            ASSERT_EQ(r.Rotation(), WalkedRotation(r)) << "step " << step;
            ASSERT_EQ(r.LossyScale(), WalkedScale(r)) << "step " << step;
            ASSERT_EQ(r.LocalToWorld(), WalkedLocalToWorld(r)) << "step " << step;
            ASSERT_EQ(r.WorldToLocal(), glm::inverse(WalkedLocalToWorld(r))) << "step " << step;
        }
    }
}

// Euler angles are the turn about z, then about x, then about y, to the bit (a zero's sign
// included: it reaches the angles read back), whether or not turns of none about x and y are
// left out of the product.
TEST_F(TransformTest, EulerAnglesAreTheTurnsAboutZThenXThenYToTheBit) {
    auto turns = [](const glm::vec3& degrees) {
        const glm::vec3 r = glm::radians(degrees);
        return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    };
    const glm::vec3 cases[] = {{0, 0, 0},    {0, 0, 37.5f}, {0, 0, -123},     {0, 0, 180},
                               {0, 0, -180}, {0, 0, 270},   {-0.0f, 0, 45},   {0, -0.0f, -45},
                               {10, 0, 30},  {0, 20, -30},  {15, -25, 100.5f}};
    for (const glm::vec3& degrees : cases) {
        const glm::quat q = Transform::EulerToQuat(degrees);
        const glm::quat expected = turns(degrees);
        EXPECT_EQ(std::memcmp(&q, &expected, sizeof q), 0)
            << degrees.x << ", " << degrees.y << ", " << degrees.z;
    }
}

TEST_F(TransformTest, AParentsChangeIsTheChildsLastChangeToo) {
    Transform& root = E().CreateObject("Root").GetTransform();
    Transform& mid = E().CreateObject("Mid", &root).GetTransform();
    Transform& leaf = E().CreateObject("Leaf", &mid).GetTransform();
    Transform& other = E().CreateObject("Other").GetTransform();
    const uint64_t seen = Transform::Tick();
    EXPECT_LE(leaf.LastChange(), seen);
    root.SetLocalPosition({1, 0, 0});
    EXPECT_GT(leaf.LastChange(), seen);
    EXPECT_GT(mid.LastChange(), seen);
    EXPECT_LE(other.LastChange(), seen);

    // Read once (so kept), then changed again after a later tick.
    const uint64_t later = Transform::Tick();
    EXPECT_LE(leaf.LastChange(), later);
    mid.SetLocalScale({2, 2, 2});
    EXPECT_GT(leaf.LastChange(), later);
    EXPECT_LE(root.LastChange(), later);

    // Moving under another parent is a change of the world placement.
    const uint64_t beforeMove = Transform::Tick();
    leaf.SetParent(&other);
    EXPECT_GT(leaf.LastChange(), beforeMove);
    EXPECT_EQ(leaf.Position(), WalkedPosition(leaf));
}

}  // namespace
