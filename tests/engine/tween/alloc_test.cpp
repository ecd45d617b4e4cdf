#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tween_fixture.h"

// Every heap allocation of this test program passes through here, so a test can count the
// ones a stretch of frames makes.
namespace {
std::atomic<long> g_allocations{0};
}

// GCC pairs the inlined replacements below with its own new and warns about free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort asks for its buffer this way), so that every block
// freed below came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    const long before = g_allocations.load();
    ASSERT_GT(before, 0) << "the counting operator new is not in use";
    for (int i = 0; i < 120; ++i) step();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(landed, 100);
}

}  // namespace
