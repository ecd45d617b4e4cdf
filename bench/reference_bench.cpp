// The engine's reference workload: a scene built from the engine's own parts that does what a
// level does, scaled by the number of cars, so that two builds can be compared on the same
// work, and beside it the same work with no engine (floor.h). One iteration is one headless
// frame (1/60 s, fixed steps of 0.02 s).
//
// The scene: 81 ground sprites in a 9 x 9 grid; a camera holder with the main camera and a
// crosshair sprite that pulses (scale 1.3 to 1.6 and back, linear; alpha 0.5 to 1 and back,
// in-out sine; 0.3 s each way, forever) and drifts at 0.5 units/s toward random points of the
// 10 x 10 square around the origin; a group of N cars in a near-square grid one unit apart,
// each a body sprite with a lights and a track sprite under it and a 0.5 x 0.9 box collider.
// Every fixed step the group drifts toward its own random point and turns its cars to the
// heading in 0.3 s, fading each car's track out meanwhile and back in when a turn completes.
// Every frame: a point query and a 0.1 downward ray at the crosshair, and a HUD label update.
//
// Rules: `restart` is the group movement's rule as written: every fixed step kills each car's
// track fades, fades the track out and starts a new turn, while the turns of earlier steps run
// on (about fifteen per car); `game` is the game's group mover, which keeps a turn that still
// heads the same way and a fade-out that is still running.
//
// Counters: `allocs_per_frame` (heap calls per timed frame), `turns_started`, `turns_done`
// (turns that completed) and `fades` (track fades started) in the timed frames, the same in two
// builds that do the same work and in the floor; `tweens` running at the end; `us` and
// `floor_us` the processor time of a frame, ours and the floor's, measured in alternating
// blocks of frames in the same run, and `x_floor` their ratio. The random points come from the
// benchmark's own seeded generator.

#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resource_store.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "platform/headless/headless_runner.h"

#include "floor.h"
#include "smoke.h"
#include "support/alloc_counter.h"

using namespace engine;

namespace {

enum class Mode { Restart, Game };

constexpr float DriftSpeed = 0.5f;    // units per second
constexpr float PointReached = 0.2f;  // a new point is drawn within this of the old one
constexpr float AreaHalf = 5.0f;      // the 10 x 10 square around the origin
constexpr float TurnSeconds = 0.3f;
constexpr float SpriteOffset = -90.0f;  // car sprites face +y at rotation 0

std::unique_ptr<platform::HeadlessRunner> MakeRunner() {
    platform::HeadlessOptions options;
    options.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    return std::make_unique<platform::HeadlessRunner>(options);
}

// Moves its object at DriftSpeed toward random points of the square, every fixed step.
class Drift : public Component {
public:
    explicit Drift(std::mt19937& random) : _random(random) { NextPoint(); }
    void FixedUpdate() override {
        Transform& t = GetTransform();
        const glm::vec3 p = t.Position();
        if (glm::length(glm::vec2(p) - _target) < PointReached) NextPoint();
        const glm::vec2 to = _target - glm::vec2(p);
        const float length = glm::length(to);
        const float step = DriftSpeed * 0.02f;
        const glm::vec2 next = length <= step ? _target : glm::vec2(p) + to / length * step;
        t.SetPosition({next, p.z});
    }
    const glm::vec2& Target() const { return _target; }

private:
    void NextPoint() {
        std::uniform_real_distribution<float> d(-AreaHalf, AreaHalf);
        const float x = d(_random);
        _target = {x, d(_random)};
    }
    std::mt19937& _random;
    glm::vec2 _target{0.0f};
};

struct Car {
    Transform* transform;
    SpriteRenderer* track;
    Tween turn;
    float turnAngle = 0.0f;
    Tween fadeOut;
};

// Turns the group's cars toward the heading every fixed step, after the group's drift.
struct Counts {
    long turnsStarted = 0;
    long turnsDone = 0;
    long fades = 0;
};

class Turner : public Component {
public:
    Turner(Mode mode, const Drift& drift, std::vector<Car>& cars, Counts& counts)
        : _mode(mode), _drift(drift), _cars(cars), _counts(counts) {}
    void FixedUpdate() override {
        const glm::vec3 p = GetTransform().Position();
        glm::vec2 h = _drift.Target() - glm::vec2(p);
        const float length = glm::length(h);
        h = length > 1e-5f ? h / length : glm::vec2(0.0f);
        const float angle = std::atan2(h.y, h.x) * 57.29578f + SpriteOffset;
        Counts* counts = &_counts;
        const bool game = _mode == Mode::Game;
        for (Car& car : _cars) {
            SpriteRenderer* track = car.track;
            if (!game || !car.fadeOut.IsActive()) {
                Tweens::KillAll(*track);
                car.fadeOut = Tweens::Fade(*track, 0.0f, 0.05f);
                ++_counts.fades;
            }
            if (game && car.turn.IsActive() && std::abs(car.turnAngle - angle) < 0.01f) continue;
            // The game's mover ends the old turn; the rule as written lets it run on.
            if (game) Tweens::KillAll(*car.transform);
            car.turn = Tweens::Rotate(*car.transform, {0.0f, 0.0f, angle}, TurnSeconds)
                           .OnComplete([track, counts] {
                               ++counts->turnsDone;
                               ++counts->fades;
                               Tweens::Fade(*track, 1.0f, 0.2f);
                           });
            car.turnAngle = angle;
            ++_counts.turnsStarted;
        }
    }

private:
    Mode _mode;
    const Drift& _drift;
    std::vector<Car>& _cars;
    Counts& _counts;
};

// Every frame: the attack's point query and ray at the crosshair, and the HUD's label.
class Probe : public Component {
public:
    Probe(Transform& crosshair, Label& label) : _crosshair(crosshair), _label(label) {}
    void Update() override {
        const glm::vec3 at = _crosshair.Position();
        benchmark::DoNotOptimize(Physics2D::OverlapPoint({at.x, at.y}));
        benchmark::DoNotOptimize(Physics2D::Raycast({at.x, at.y}, {0.0f, -1.0f}, 0.1f));
        char text[16];
        std::snprintf(text, sizeof text, "%d", ++_frames % 1000);
        _label.SetText(text);
    }

private:
    Transform& _crosshair;
    Label& _label;
    int _frames = 0;
};

struct Scene {
    std::unique_ptr<platform::HeadlessRunner> runner = MakeRunner();
    std::mt19937 random{7};
    std::vector<Car> cars;
    Counts counts;
    GameObject* group = nullptr;

    Scene(int carCount, Mode mode) {
        Engine& e = runner->GetEngine();
        ResourceStore& r = e.Resources();
        const Sprite* ground = r.Load<Sprite>("Sprites/World/ground_tile");
        const Sprite* crosshairSprite = r.Load<Sprite>("Sprites/World/crosshair");
        const Sprite* body = r.Load<Sprite>("Sprites/Cars/jeep_body");
        const Sprite* lights = r.Load<Sprite>("Sprites/Cars/jeep_lights");
        const Sprite* trackSprite = r.Load<Sprite>("Sprites/Cars/jeep_track");

        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                GameObject& tile = e.CreateObject("Ground");
                tile.GetTransform().SetPosition({x - 4.0f, y - 4.0f, 0.0f});
                tile.AddComponent<SpriteRenderer>().SetSprite(ground);
            }

        GameObject& holder = e.CreateObject("CameraHolder");
        Camera& camera = holder.AddComponent<Camera>();
        camera.SetMain(true);
        camera.SetOrthographicSize(5.0f);
        holder.AddComponent<Drift>(random);
        GameObject& crosshair = e.CreateObject("Crosshair", &holder.GetTransform());
        auto& crosshairRenderer = crosshair.AddComponent<SpriteRenderer>();
        crosshairRenderer.SetSprite(crosshairSprite);
        crosshairRenderer.SetSortingOrder(10);
        crosshair.GetTransform().SetLocalScale(glm::vec3(1.3f));
        Tweens::Scale(crosshair.GetTransform(), glm::vec3(1.6f), 0.3f)
            .SetEase(Ease::Linear)
            .SetLoops(InfiniteLoops, LoopType::Yoyo);
        crosshairRenderer.SetColor({1, 1, 1, 0.5f});
        Tweens::Fade(crosshairRenderer, 1.0f, 0.3f)
            .SetEase(Ease::InOutSine)
            .SetLoops(InfiniteLoops, LoopType::Yoyo);

        group = &e.CreateObject("Cars");
        group->GetTransform().ReserveChildren(static_cast<size_t>(carCount));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(carCount))));
        cars.reserve(static_cast<size_t>(carCount));
        for (int i = 0; i < carCount; ++i) {
            GameObject& car = e.CreateObject("Car", &group->GetTransform());
            car.GetTransform().SetLocalPosition(
                {static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1),
                 static_cast<float>(i / side) - 0.5f * static_cast<float>(side - 1), 0.0f});
            car.AddComponent<SpriteRenderer>().SetSprite(body);
            car.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.9f});
            GameObject& l = e.CreateObject("Lights", &car.GetTransform());
            l.AddComponent<SpriteRenderer>().SetSprite(lights);
            GameObject& t = e.CreateObject("Track", &car.GetTransform());
            auto& track = t.AddComponent<SpriteRenderer>();
            track.SetSprite(trackSprite);
            cars.push_back({&car.GetTransform(), &track, {}, 0.0f, {}});
        }
        const Drift& drift = group->AddComponent<Drift>(random);
        group->AddComponent<Turner>(mode, drift, cars, counts);

        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& text = e.CreateObject("Score", &canvas.GetTransform());
        text.AddComponent<RectTransform>();
        Label& label = text.AddComponent<Label>();
        label.SetText("0");
        holder.AddComponent<Probe>(crosshair.GetTransform(), label);
    }
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_Reference(benchmark::State& state) {
    const int carCount = static_cast<int>(state.range(0));
    const Mode mode = state.range(1) == 0 ? Mode::Restart : Mode::Game;
    state.SetLabel(mode == Mode::Restart ? "restart" : "game");
    Scene scene(carCount, mode);
    floor_bench::Floor floor(carCount, mode == Mode::Game);
    // A second of warm-up: pools and lists at their working size, the running tweens at their
    // steady count.
    scene.runner->Step(60);
    for (int i = 0; i < 60; ++i) floor.Frame();
    const Counts before = scene.counts;
    const long floorStarted = floor.turnsStarted, floorDone = floor.turnsDone,
               floorFades = floor.fadesStarted;
    const long allocsBefore = alloc_counter::Count();
    // Ours and the floor's frames alternate in blocks, so that both see the same machine.
    constexpr int Block = 30;
    double ours = 0, floorSeconds = 0;
    long floorFrames = 0, frame = 0;
    double started = ThreadSeconds();
    for (auto _ : state) {
        scene.runner->Step();
        if (++frame % Block != 0) continue;
        state.PauseTiming();
        const double now = ThreadSeconds();
        ours += now - started;
        for (int i = 0; i < Block; ++i) floor.Frame();
        floorFrames += Block;
        started = ThreadSeconds();
        floorSeconds += started - now;
        benchmark::DoNotOptimize(floor.found);
        state.ResumeTiming();
    }
    ours += ThreadSeconds() - started;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc_counter::Count() - allocsBefore) / frames;
    state.counters["turns_started"] =
        static_cast<double>(scene.counts.turnsStarted - before.turnsStarted);
    state.counters["turns_done"] = static_cast<double>(scene.counts.turnsDone - before.turnsDone);
    state.counters["fades"] = static_cast<double>(scene.counts.fades - before.fades);
    state.counters["floor_turns_started"] = static_cast<double>(floor.turnsStarted - floorStarted);
    state.counters["floor_turns_done"] = static_cast<double>(floor.turnsDone - floorDone);
    state.counters["floor_fades"] = static_cast<double>(floor.fadesStarted - floorFades);
    state.counters["tweens"] =
        static_cast<double>(scene.runner->GetEngine().GetSystem<TweenSystem>()->ActiveCount());
    state.counters["cars"] = carCount;
    const double usPerFrame = 1e6 * ours / frames;
    state.counters["us"] = usPerFrame;
    if (floorFrames > 0) {
        const double floorUs = 1e6 * floorSeconds / static_cast<double>(floorFrames);
        state.counters["floor_us"] = floorUs;
        state.counters["x_floor"] = floorUs > 0 ? usPerFrame / floorUs : 0;
    }
}
// Ten seconds of play for every size but the largest, which plays four.
BENCHMARK(BM_Reference)
    ->ArgNames({"cars", "game"})
    ->Args({7, 0})
    ->Args({30, 0})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({7, 1})
    ->Args({30, 1})
    ->Args({100, 1})
    ->Args({300, 1})
    ->Args({1000, 1})
    ->Args({3000, 1})
    ->Iterations(Frames(600))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reference)
    ->ArgNames({"cars", "game"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(Frames(240))
    ->Unit(benchmark::kMicrosecond);

// Destroying the whole scene after a second of play (the engine shutting down): every
// object's destruction hooks, the physics and render systems letting go of them, and the
// objects freed.
void BM_DestroyScene(benchmark::State& state) {
    const int carCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(carCount, Mode::Game);
        scene->runner->Step(60);
        Engine& e = scene->runner->GetEngine();
        state.ResumeTiming();
        e.Shutdown();
        state.PauseTiming();
        state.counters["objects_left"] = static_cast<double>(e.ObjectCount());
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["cars"] = carCount;
}
BENCHMARK(BM_DestroyScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(Frames(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace
