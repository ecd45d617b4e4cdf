/*
 * Drives the camera holder with chosen frame lengths and queued pointer events, and compares its
 * position before and after. Two movements are kept apart: the drift, which waits for the game to
 * start, and the drag, which works before that too. Camera() rewrites the mover's settings in the
 * scene so that both come out in round numbers. HolderAt returns a copy, so a position noted
 * earlier does not change with the holder.
 */
#include <gtest/gtest.h>

#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;
using support::SceneComponent;
using support::SceneObject;

namespace {

// One drag unit of c = 1 world unit per event, the drift at 1 unit/s, and a square of targets
// of the given side.
LevelOptions Camera(float bordersOffset, glm::vec3 holderAt = glm::vec3(0.0f)) {
    LevelOptions o;
    // Captured by value, because the edit runs after this function has returned and its parameters
    // are gone.
    o.edit = [=](nlohmann::json& scene) {
        auto& mover = SceneComponent(scene, "Camera mover", "CameraMover");
        mover["_maxSwiperMoveSpeed"] = 50.0;
        mover["_moveSpeed"] = 10.0;
        mover["_maxBordersOffset"] = bordersOffset;
        SceneObject(scene, "Camera holder")["position"] = {holderAt.x, holderAt.y, holderAt.z};
    };
    return o;
}

glm::vec3 HolderAt(LevelRun& run) {
    return run.Get<CameraMover>().CameraHolder().Position();
}

TEST(CameraDriftTest, OnItsTargetTheHolderDrawsANewOneAndHeadsForItInTheSameStep) {
    LevelRun run(Camera(8.0f));
    CameraMover& camera = run.Get<CameraMover>();
    run.StartGame();
    EXPECT_EQ(camera.TargetPosition(), glm::vec2(0.0f));
    run.Runner().StepFrame(0.02f);  // one fixed step
    const glm::vec2 target = camera.TargetPosition();
    // The holder starts on its target, so the first step already draws another. The square has
    // side 8 around the origin, hence the limit of 4 on each axis.
    ASSERT_NE(target, glm::vec2(0.0f));
    EXPECT_LE(std::abs(target.x), 4.0f);
    EXPECT_LE(std::abs(target.y), 4.0f);
    const glm::vec3 at = HolderAt(run);
    EXPECT_NEAR(glm::length(at), 0.02f, 1e-6f);  // 1 unit/s for one step of 0.02 s
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec2(at)), glm::normalize(target)), 1.0f, 1e-5f);
}

TEST(CameraDriftTest, WithNoSquareTheHolderGoesStraightToTheOriginDepthIncludedAndStays) {
    const glm::vec3 start{3.0f, -2.0f, -10.0f};
    LevelRun run(Camera(0.0f, start));
    run.Runner().StepSeconds(1.0f);
    EXPECT_EQ(HolderAt(run), start);  // no drift before the game starts
    run.StartGame();
    run.Runner().StepSeconds(1.0f);
    const glm::vec3 mid = HolderAt(run);
    EXPECT_NEAR(glm::length(start - mid), 1.0f, 0.03f);
    EXPECT_NEAR(glm::length(glm::cross(mid, start)), 0.0f, 1e-3f);  // on the line to the origin
    EXPECT_GT(mid.z, start.z);
    // The start is √(9 + 4 + 100) ≈ 10.6 units from the origin, so 12 s in all at 1 unit/s are
    // enough to arrive.
    run.Runner().StepSeconds(11.0f);
    EXPECT_EQ(HolderAt(run), glm::vec3(0.0f));
    run.Runner().StepSeconds(1.0f);
    EXPECT_EQ(HolderAt(run), glm::vec3(0.0f));
    EXPECT_EQ(run.Get<CameraMover>().TargetPosition(), glm::vec2(0.0f));
}

struct DragCase {
    const char* name;
    glm::vec2 pixels;    // the finger's movement in one drag event
    glm::vec3 expected;  // the holder's movement (c = 1)
};

TEST(CameraDragTest, EachDragEventMovesTheHolderByTheClampedDelta) {
    const DragCase cases[] = {
        {"far beyond the bound on both axes", {1000.0f, -1000.0f}, {1.0f, -1.0f, 0.0f}},
        {"a quarter of the bound", {0.25f, 0.0f}, {0.25f, 0.0f, 0.0f}},
        {"inside the bound", {-0.5f, 0.75f}, {-0.5f, 0.75f, 0.0f}},
        {"beyond the bound on one axis", {0.0f, 3.0f}, {0.0f, 1.0f, 0.0f}},
    };
    LevelRun run(Camera(8.0f));
    engine::InputSystem& input = run.Input();
    glm::vec2 finger{200.0f, 400.0f};
    input.QueuePointerDown(0, finger);
    run.Runner().Step();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 before = HolderAt(run);
        // Moves are queued as absolute positions, so the finger adds up over the cases and each
        // event's delta is just that case's pixels.
        finger += c.pixels;
        input.QueuePointerMove(0, finger);
        run.Runner().Step();  // before the game starts: the drag alone moves the holder
        // Exact comparison works because the amounts are sums of powers of two, such as 0.25 and
        // 0.75. Each axis is clamped by itself: (0, 3) becomes (0, 1).
        EXPECT_EQ(HolderAt(run) - before, c.expected);
        EXPECT_EQ(run.Get<CameraMover>().ClampedDelta(), c.expected);
    }
    input.QueuePointerUp(0, finger);
    run.Runner().Step();
}

TEST(CameraDragTest, FingersDownSlowTheDriftOneDivisionEachAndTheirUpsRestoreIt) {
    LevelRun run(Camera(8.0f));
    CameraMover& camera = run.Get<CameraMover>();
    engine::InputSystem& input = run.Input();
    const float speed = camera.MoveSpeed();
    input.QueuePointerDown(0, {100.0f, 100.0f});
    run.Runner().Step();
    EXPECT_FLOAT_EQ(camera.MoveSpeed(), speed / 2.0f);
    input.QueuePointerDown(1, {300.0f, 500.0f});
    // Several frames, so that a slowdown applied per frame instead of per press would show as less
    // than a quarter.
    run.Runner().Step(5);
    EXPECT_FLOAT_EQ(camera.MoveSpeed(), speed / 4.0f);  // a finger held keeps the drift slowed
    input.QueuePointerUp(1, {300.0f, 500.0f});
    input.QueuePointerUp(0, {100.0f, 100.0f});
    run.Runner().Step();
    EXPECT_FLOAT_EQ(camera.MoveSpeed(), speed);

    // The slowed speed is the one the drift uses.
    run.StartGame();
    input.QueuePointerDown(0, {100.0f, 100.0f});
    run.Runner().Step();
    // Noted after the frame that handled the press, so the step below runs wholly at half speed:
    // 0.5 unit/s × 0.02 s = 0.01 units.
    const glm::vec3 before = HolderAt(run);
    run.Runner().StepFrame(0.02f);
    EXPECT_NEAR(glm::length(HolderAt(run) - before), 0.02f / 2.0f, 1e-6f);
}

}  // namespace
