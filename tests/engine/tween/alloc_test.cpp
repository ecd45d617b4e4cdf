#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/target_index.h"
#include "support/alloc_counter.h"
#include "tween_fixture.h"

using namespace engine;
using namespace tweentest;

namespace {

TEST_F(TweenTest, StartingAndEndingTweensEveryFrameAllocatesNothingOnceWarm) {
    // A column of cars as the group mover drives it: every step each car's track fades
    // out, a new turn starts and fades the track back in when it ends.
    struct Car {
        GameObject* object;
        Swatch* track;
    };
    std::vector<Car> cars;
    for (int i = 0; i < 100; ++i) {
        GameObject& car = E().CreateObject("Car");
        cars.push_back({&car, &car.AddComponent<Swatch>()});
    }
    float heading = 0.0f;
    int landed = 0;
    auto step = [&] {
        heading += 7.0f;
        for (Car& car : cars) {
            Tweens::KillAll(*car.track);
            Tweens::Fade(*car.track, 0, 0.05f);
            Swatch* track = car.track;
            Tweens::Rotate(car.object->GetTransform(), {0, 0, heading}, 0.3f).OnComplete([track] {
                Tweens::Fade(*track, 1, 0.2f);
            });
        }
        Tweens::Delay(
            0.5f, [&landed] { ++landed; }, true, cars.front().object);
        Tweens::Float(0, 1, 0.2f, [&heading](float v) {
            heading += v * 0.0f;
        }).SetLoops(2, LoopType::Yoyo);
        runner.Step();
    };
    for (int i = 0; i < 60; ++i) step();
    const long before = alloc_counter::Count();
    ASSERT_GT(before, 0) << "the counting operator new is not in use";
    for (int i = 0; i < 120; ++i) step();
    EXPECT_EQ(alloc_counter::Count() - before, 0);
    EXPECT_GT(landed, 100);
}

// Over a long level far more targets come and go than are ever tweened at once (shells,
// planes, labels); the index keeps an ended target's entry for its next tween, and those
// entries must not make the table grow.
TEST(TargetIndexAlloc, TargetsComingAndGoingNeverGrowTheTableWhileFewHaveAList) {
    TargetIndex index(64);
    std::vector<long long> keys(5000);  // distinct addresses to use as targets
    constexpr size_t AtOnce = 40;
    for (size_t i = 0; i < AtOnce; ++i) index.HeadSlot(&keys[i]) = static_cast<uint32_t>(i);
    const long before = alloc_counter::Count();
    for (size_t i = AtOnce; i < keys.size(); ++i) {
        index.HeadSlot(&keys[i]) = static_cast<uint32_t>(i);
        ASSERT_EQ(index.Take(&keys[i - AtOnce]).head, i - AtOnce);
    }
    EXPECT_EQ(alloc_counter::Count() - before, 0);
    EXPECT_EQ(index.Count(), AtOnce);
    EXPECT_EQ(index.Head(&keys.back()), keys.size() - 1);
    EXPECT_EQ(index.Head(&keys.front()), TargetIndex::None);
}

}  // namespace

namespace {

// The counter every allocation check of the tests and benchmarks reads sees the C heap calls
// too, which is how libraries such as Box2D allocate; AddressSanitizer keeps those to itself.
TEST(AllocCounter, CountsTheCHeapCallsAsWellAsNew) {
#if SKYLOCK_COUNT_MALLOC
    // Called through pointers the optimiser cannot see through, so that no call is elided.
    void* (*volatile allocate)(size_t) = &std::malloc;
    void* (*volatile zeroed)(size_t, size_t) = &std::calloc;
    void* (*volatile resize)(void*, size_t) = &std::realloc;
    void* (*volatile aligned)(size_t, size_t) = &std::aligned_alloc;
    int (*volatile posixAligned)(void**, size_t, size_t) = &posix_memalign;
    const long before = alloc_counter::Count();
    void* p = allocate(24);
    p = resize(p, 4096);
    std::free(p);
    std::free(zeroed(4, 8));
    std::free(aligned(64, 128));
    void* q = nullptr;
    ASSERT_EQ(posixAligned(&q, 64, 100), 0);
    std::free(q);
    EXPECT_EQ(posixAligned(&q, 3, 100), EINVAL);  // not a power of two: no call
    EXPECT_EQ(alloc_counter::Count() - before, 5);
#else
    GTEST_SKIP() << "C heap calls are not replaced in this build";
#endif
}

}  // namespace
