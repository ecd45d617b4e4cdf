// Cost of reading world placements: a leaf under a chain of parents read again and again with
// nothing moving, and a moving parent whose children are all read once after each move (as
// every collider and sprite of a group is read once a frame).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_runner.h"
#include "engine/core/game_object.h"
#include "smoke.h"

using namespace engine;

namespace {

// One read of the world position of a leaf with `depth` parents above it.
void BM_StillLeafPosition(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    Transform* t = nullptr;
    for (int i = 0; i <= state.range(0); ++i) {
        t = &engine.CreateObject("Level", t).GetTransform();
        t->SetLocalPosition({0.5f, 0.25f, 0});
        t->SetLocalEulerAngles({0, 0, 10.0f * static_cast<float>(i)});
    }
    for (auto _ : state) benchmark::DoNotOptimize(t->Position());
}
BENCHMARK(BM_StillLeafPosition)->Arg(1)->Arg(3)->Arg(6);

// A group moved, then each of its N children (each with one part under it, as a car's sprite
// is) read once: position, rotation and the part's matrix.
void BM_MovedGroupRead(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    Transform& group = engine.CreateObject("Group").GetTransform();
    std::vector<Transform*> parts;
    for (int i = 0; i < state.range(0); ++i) {
        Transform& car = engine.CreateObject("Car", &group).GetTransform();
        car.SetLocalPosition({static_cast<float>(i % 32), static_cast<float>(i / 32), 0});
        parts.push_back(&engine.CreateObject("Body", &car).GetTransform());
    }
    float x = 0;
    for (auto _ : state) {
        group.SetPosition({x += 0.01f, 0, 0});
        for (Transform* p : parts) {
            benchmark::DoNotOptimize(p->Position());
            benchmark::DoNotOptimize(p->Rotation());
            benchmark::DoNotOptimize(p->LocalToWorld());
        }
    }
    state.counters["per_child"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MovedGroupRead)->Arg(100)->Arg(1000);

}  // namespace
