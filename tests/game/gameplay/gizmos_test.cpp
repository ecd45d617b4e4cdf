#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/gizmos.h"
#include "support/level_run.h"

using namespace game;
using support::LevelRun;
using Shape = engine::Gizmos::Shape;

namespace {

struct DebugView {
    DebugView() { engine::Gizmos::SetEnabled(true); }
    ~DebugView() { engine::Gizmos::SetEnabled(false); }
};

// The debug view of the drifts: the camera's square of targets in blue, and, once the camera
// moves, the group's box around the camera in red; each with its target as a ball.
TEST(DriftGizmosTest, TheCameraSquareAlwaysAndTheGroupBoxOnceTheCameraMoves) {
    LevelRun run;
    DebugView on;
    run.Runner().Step();
    const engine::Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    std::vector<Shape> shapes = engine::Gizmos::Shapes();
    ASSERT_EQ(shapes.size(), 2u);  // the camera's only: the group waits for the camera
    EXPECT_EQ(shapes[0].kind, Shape::Kind::WireCube);
    EXPECT_EQ(shapes[0].center, glm::vec3(0.0f));
    EXPECT_EQ(shapes[0].size, glm::vec3(8.0f, 8.0f, 0.0f));
    EXPECT_EQ(shapes[0].color, blue);
    EXPECT_EQ(shapes[1].kind, Shape::Kind::Sphere);
    EXPECT_EQ(shapes[1].center, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(shapes[1].size.x, 1.0f);

    run.StartGame();
    run.Runner().Step(3);
    shapes = engine::Gizmos::Shapes();
    ASSERT_EQ(shapes.size(), 4u);
    const CameraMover& camera = run.Get<CameraMover>();
    const CarsMover& group = run.Get<CarsMover>();
    EXPECT_EQ(shapes[1].center, glm::vec3(camera.TargetPosition(), 0.0f));
    const auto box = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) {
        return s.kind == Shape::Kind::WireCube && s.color == red;
    });
    ASSERT_NE(box, shapes.end());
    EXPECT_EQ(box->center, glm::vec3(camera.BoardPosition(), 0.0f));
    EXPECT_NEAR(box->size.x, 6.0f, 1e-5f);
    EXPECT_NEAR(box->size.y, 6.0f * 1.333f, 1e-4f);
    EXPECT_EQ((box + 1)->kind, Shape::Kind::Sphere);
    EXPECT_EQ((box + 1)->center, glm::vec3(group.TargetPosition(), 0.0f));
}

}  // namespace
