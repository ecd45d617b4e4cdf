// Cost of the physics worlds per frame: the 2D world with a formation of cars that follow
// their moving, turning group and the attack's ray cast every frame; the 3D world with
// bodies pulled by a force every fixed step and passing through a trigger. Allocations are
// counted with a replaced global operator new and reported per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench_runner.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider3d.h"

#include "smoke.h"
#include "support/alloc_counter.h"

using namespace engine;

namespace {

// Pulls its body toward the origin every fixed step, as a gravity body does.
class Pull : public Component {
public:
    void FixedUpdate() override {
        auto* rb = GetGameObject().GetComponent<Rigidbody>();
        rb->AddForce(-glm::normalize(rb->Position() + glm::vec3(1e-3f)) * 9.8f);
    }
};

// N cars in a grid under one group that drifts and turns; one ray per frame at a car.
void BM_CarsUnderCrosshair(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    const int cars = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(cars)));
    GameObject& group = engine.CreateObject("Group");
    for (int i = 0; i < cars; ++i) {
        GameObject& car = engine.CreateObject("Car", &group.GetTransform());
        car.GetTransform().SetLocalPosition({(i % side) * 1.2f, (i / side) * 1.6f, 0});
        car.AddComponent<BoxCollider2D>().SetSize({0.56f, 1.0f});
    }
    Transform& aimed = group.GetTransform().Child(0)->GetGameObject().GetTransform();
    int frame = 0;
    auto step = [&] {
        ++frame;
        group.GetTransform().SetPosition({0.01f * frame, 0.005f * frame, 0});
        group.GetTransform().SetLocalEulerAngles({0, 0, 0.2f * frame});
        runner->Step();
        const glm::vec3 at = aimed.Position();
        benchmark::DoNotOptimize(Physics2D::Raycast({at.x, at.y}, {0, -1}, 0.1f));
    };
    for (int i = 0; i < 120; ++i) step();  // warm up
    const long before = alloc_counter::Count();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] = static_cast<double>(alloc_counter::Count() - before) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_CarsUnderCrosshair)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// N pulled bodies with frozen rotation, orbiting through one trigger zone.
void BM_PulledBodies(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    GameObject& zone = engine.CreateObject("Zone");
    auto& box = zone.AddComponent<BoxCollider3D>();
    box.SetSize({4, 4, 4});
    box.SetTrigger(true);
    const int bodies = static_cast<int>(state.range(0));
    for (int i = 0; i < bodies; ++i) {
        GameObject& go = engine.CreateObject("Body");
        go.GetTransform().SetPosition({5.0f + 0.3f * (i % 10), 0.3f * (i / 10), 0});
        go.AddComponent<SphereCollider3D>().SetRadius(0.1f);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetConstraints(Rigidbody::FreezeRotation);
        rb.SetVelocity({0, 0, 1.4f});
        go.AddComponent<Pull>();
    }
    for (int i = 0; i < 120; ++i) runner->Step();
    const long before = alloc_counter::Count();
    for (auto _ : state) runner->Step();
    state.counters["allocs_per_frame"] = static_cast<double>(alloc_counter::Count() - before) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_PulledBodies)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// N objects each with a box collider and a kinematic rigid body; one iteration takes every
// body out of the 2D world and puts it back (disabled, then enabled again), so `per_body` is
// one removal and one addition. Linear work keeps it the same from 1k to 16k bodies.
void BM_BodyAddRemove(benchmark::State& state) {
    auto runner = MakeRunner();
    Engine& engine = runner->GetEngine();
    const int count = static_cast<int>(state.range(0));
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < count; ++i) {
        GameObject& car = engine.CreateObject("Car");
        car.GetTransform().SetPosition(
            {static_cast<float>(i % 128), static_cast<float>(i / 128), 0});
        car.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.9f});
        auto& body = car.AddComponent<Rigidbody2D>();
        body.SetType(Rigidbody2D::BodyType::Kinematic);
        bodies.push_back(&body);
    }
    runner->Step();
    for (auto _ : state) {
        for (Rigidbody2D* b : bodies) b->SetEnabled(false);
        for (Rigidbody2D* b : bodies) b->SetEnabled(true);
    }
    state.counters["per_body"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BodyAddRemove)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
