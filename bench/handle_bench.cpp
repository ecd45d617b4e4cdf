// Cost of asking a handle for its object: N live objects, each asked for once per iteration in
// a shuffled order (as gameplay asks for the cars and windows it keeps), against what the
// engine did before ids: a pointer with a shared control block per object, locked on each ask.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench_runner.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

std::vector<GameObject*> MakeObjects(Engine& engine, int count) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(&engine.CreateObject("Object"));
    std::shuffle(objects.begin(), objects.end(), std::mt19937(7));
    return objects;
}

void BM_HandleGet(benchmark::State& state) {
    auto runner = MakeRunner();
    const std::vector<GameObject*> objects =
        MakeObjects(runner->GetEngine(), static_cast<int>(state.range(0)));
    std::vector<Handle<GameObject>> handles(objects.begin(), objects.end());
    for (auto _ : state)
        for (const Handle<GameObject>& h : handles) benchmark::DoNotOptimize(h.Get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes_per_ref"] = sizeof(Handle<GameObject>);
}
BENCHMARK(BM_HandleGet)->Arg(128)->Arg(4096);

// The reference the handles replaced: its object's life token lived in a control block of its
// own, and every ask locked (and released) it.
struct LifeToken {
    bool alive = true;
};
struct ControlBlockRef {
    GameObject* object;
    std::weak_ptr<LifeToken> life;
    GameObject* Get() const {
        auto token = life.lock();
        return token && token->alive ? object : nullptr;
    }
};

void BM_ControlBlockGet(benchmark::State& state) {
    auto runner = MakeRunner();
    const std::vector<GameObject*> objects =
        MakeObjects(runner->GetEngine(), static_cast<int>(state.range(0)));
    std::vector<std::shared_ptr<LifeToken>> tokens;
    std::vector<ControlBlockRef> refs;
    for (GameObject* o : objects) {
        tokens.push_back(std::make_shared<LifeToken>());
        refs.push_back({o, tokens.back()});
    }
    for (auto _ : state)
        for (const ControlBlockRef& r : refs) benchmark::DoNotOptimize(r.Get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes_per_ref"] = sizeof(ControlBlockRef);
}
BENCHMARK(BM_ControlBlockGet)->Arg(128)->Arg(4096);

}  // namespace
