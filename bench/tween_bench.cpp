// Cost of the tween system per frame: running tweens, and the churn of the group mover
// starting and ending tweens on every car each step. Allocations are counted with a
// replaced global operator new and reported per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/tween_targets.h"
#include "engine/tween/tweens.h"
#include "platform/headless/headless_runner.h"

#include "smoke.h"
#include "support/alloc_counter.h"

using namespace engine;

namespace {

class Track : public Component, public IColorTarget {
public:
    Color color;
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

std::unique_ptr<platform::HeadlessRunner> MakeRunner() {
    platform::HeadlessOptions options;
    options.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    return std::make_unique<platform::HeadlessRunner>(options);
}

void Report(benchmark::State& state, long allocations, double tweensPerFrame) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["tweens"] = tweensPerFrame;
    // Seconds per running tween per frame.
    state.counters["per_tween"] = benchmark::Counter(
        tweensPerFrame * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N objects, each with an endless scale pulse, an endless spin and a colour yoyo.
void BM_RunningTweens(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject& go = engine.CreateObject("Pulse");
        Track& track = go.AddComponent<Track>();
        Tweens::Scale(go.GetTransform(), glm::vec3(1.3f), 0.3f)
            .SetLoops(InfiniteLoops, LoopType::Yoyo);
        Tweens::Rotate(go.GetTransform(), {0, 0, 360}, 2.0f, RotateMode::Beyond360)
            .SetEase(Ease::Linear)
            .SetLoops(InfiniteLoops, LoopType::Incremental);
        Tweens::Color(track, {1, 0, 0, 0.5f}, 0.7f).SetLoops(InfiniteLoops, LoopType::Yoyo);
    }
    runner->Step(60);
    const long before = alloc_counter::Count();
    for (auto _ : state) runner->Step();
    Report(state, alloc_counter::Count() - before, 3.0 * objects);
}
BENCHMARK(BM_RunningTweens)->Arg(100)->Arg(1000)->Arg(10000);

// N objects, each moved back and forth forever by a position tween (the default ease).
void BM_PositionTweens(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        GameObject& go = engine.CreateObject("Mover");
        Tweens::Move(go.GetTransform(), {1.0f + i * 1e-3f, 2.0f, 0.0f}, 0.5f + (i % 7) * 0.1f)
            .SetLoops(InfiniteLoops, LoopType::Yoyo);
    }
    runner->Step(60);
    const long before = alloc_counter::Count();
    for (auto _ : state) runner->Step();
    Report(state, alloc_counter::Count() - before, objects);
}
BENCHMARK(BM_PositionTweens)->Arg(1000)->Arg(10000);

// What BM_PositionTweens costs at the least: the same objects and frames, with a bare loop
// over plain arrays in place of the tweens, computing the same ease and writing the same
// positions. The rest of the frame (the engine's own bookkeeping) is in both.
void BM_PositionBareLoop(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    const int objects = static_cast<int>(state.range(0));
    struct Moving {
        Transform* transform;
        glm::vec3 start, end;
        float duration;
        double elapsed = 0.0;
        bool backward = false;
    };
    std::vector<Moving> moving;
    for (int i = 0; i < objects; ++i) {
        GameObject& go = engine.CreateObject("Mover");
        moving.push_back({&go.GetTransform(),
                          go.GetTransform().Position(),
                          {1.0f + i * 1e-3f, 2.0f, 0.0f},
                          0.5f + (i % 7) * 0.1f});
    }
    auto frame = [&] {
        runner->Step();
        const double dt = engine.Time().deltaTime;
        for (Moving& m : moving) {
            m.elapsed += dt;
            while (m.elapsed >= m.duration) {
                m.elapsed -= m.duration;
                m.backward = !m.backward;
            }
            float t = static_cast<float>(m.elapsed / m.duration);
            if (m.backward) t = 1.0f - t;
            const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // the default ease, out-quad
            m.transform->SetPosition(glm::mix(m.start, m.end, eased));
        }
    };
    for (int i = 0; i < 60; ++i) frame();
    const long before = alloc_counter::Count();
    for (auto _ : state) frame();
    Report(state, alloc_counter::Count() - before, objects);
}
BENCHMARK(BM_PositionBareLoop)->Arg(1000)->Arg(10000);

// Every frame each car's track fades out, a new turn starts and fades the track back in when
// it ends; earlier turns keep running, so about a dozen turns per car overlap.
void BM_CarTurnChurn(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    struct Car {
        Transform* transform;
        Track* track;
    };
    std::vector<Car> cars;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& go = engine.CreateObject("Car");
        cars.push_back({&go.GetTransform(), &go.AddComponent<Track>()});
    }
    float heading = 0.0f;
    auto frame = [&] {
        heading += 3.0f;
        for (Car& car : cars) {
            Tweens::KillAll(*car.track);
            Tweens::Fade(*car.track, 0.0f, 0.05f);
            Track* track = car.track;
            Tweens::Rotate(*car.transform, {0, 0, heading}, 0.3f).OnComplete([track] {
                Tweens::Fade(*track, 1.0f, 0.2f);
            });
        }
        runner->Step();
    };
    for (int i = 0; i < 120; ++i) frame();
    const double running = static_cast<double>(TweenSystem::Current().ActiveCount());
    const long before = alloc_counter::Count();
    for (auto _ : state) frame();
    Report(state, alloc_counter::Count() - before, running);
}
BENCHMARK(BM_CarTurnChurn)->Arg(100)->Arg(1000);

}  // namespace
