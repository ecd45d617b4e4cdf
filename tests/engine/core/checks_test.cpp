#include <gtest/gtest.h>

#include <thread>

#include "engine/core/assert.h"
#include "engine/core/engine.h"

namespace {

// The scene belongs to the thread that made the engine: a debug build stops a change made
// from any other thread before it can race the frame.
TEST(EngineChecks, ChangesFromAnotherThreadStopADebugBuild) {
#if SKYLOCK_ASSERTS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Engine engine({});
    engine::GameObject& object = engine.CreateObject("Main");
    auto fromThread = [](auto change) {
        std::thread other(change);
        other.join();
    };
    EXPECT_DEATH(fromThread([&] { engine.CreateObject("Other"); }), "another thread");
    EXPECT_DEATH(fromThread([&] { object.SetActive(false); }), "another thread");
    EXPECT_DEATH(fromThread([&] { engine.Destroy(object); }), "another thread");
    EXPECT_DEATH(fromThread([&] { engine.RunFrame(0.016f); }), "another thread");
    EXPECT_TRUE(object.ActiveSelf());
#else
    GTEST_SKIP() << "checks are compiled out of optimised builds";
#endif
}

// A handle whose object is gone reads as null; following it stops a debug build at the handle
// rather than at whatever the null pointer reaches.
TEST(EngineChecks, FollowingAHandleOfADestroyedObjectStopsADebugBuild) {
#if SKYLOCK_ASSERTS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Engine engine({});
    const engine::Handle<engine::GameObject> gone(&engine.CreateObject("Gone"));
    engine.Destroy(*gone);
    engine.RunFrame(0.02f);
    EXPECT_DEATH(gone->SetActive(false), "destroyed or absent object");
#else
    GTEST_SKIP() << "checks are compiled out of optimised builds";
#endif
}

}  // namespace
