// Cost of the real game headless: starting the Game scene, frames of a running level, a
// formation of a thousand cars, a whole level, heap allocations per frame and peak memory.
// Every game runs over a fresh data folder of its own, so runs never touch the user's saves.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/random/random.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/app/autoplay.h"
#include "game/app/run_report.h"
#include "game/game.h"
#include "game/gameplay/attack.h"
#include "game/gameplay/car.h"
#include "game/gameplay/car_cursor.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/cars_scheme_type.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_manager.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "platform/headless/headless_runner.h"
#include "smoke.h"
#include "support/alloc_counter.h"
#include "temp_data_folder.h"

namespace {

constexpr int FramesPerSecond = 60;

// The Game scene started headless as the program starts it, optionally played by the built-in
// player. A returning player has met every formation already, so clearing a column no longer
// saves the walk through them.
struct Game {
    TempDataFolder data;
    platform::HeadlessRunner runner{Options()};
    bool autoplay = false;
    bool won = false;
    engine::Subscription wonListener;  // held: ending it would take the listener away

    explicit Game(bool withAutoplay = false, bool returningPlayer = false)
        : autoplay(withAutoplay) {
        engine::Engine& engine = GetEngine();
        // Every game draws the same formations and kinds, so repetitions play the same level.
        engine::Random::Seed(1);
        game::InstallGame(engine);
        auto& report = engine.AddSystem(std::make_unique<game::RunReport>(engine));
        if (autoplay) engine.AddSystem(std::make_unique<game::Autoplay>(engine, report, 0));
        runner.LoadScene("Game");
        if (returningPlayer)
            engine.SceneContainer()->Resolve<game::ISaveLoadService>().PlayerData().SetColumnIndex(
                game::EnumTools::GetLength<game::CarsSchemeType>());
        wonListener = Ui().AddListener(game::UIEventType::GameWinAction,
                                       [this](game::Hashtable*) { won = true; });
        runner.Step();
    }
    ~Game() { runner.GetEngine().Shutdown(); }

    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_RESOURCES_DIR;
        return o;
    }
    engine::Engine& GetEngine() { return runner.GetEngine(); }
    game::IUIService& Ui() { return GetEngine().SceneContainer()->Resolve<game::IUIService>(); }

    // Starts the level: the built-in player taps play itself, else the play button is tapped
    // as a finger would tap it.
    void TapPlay() {
        if (autoplay) {
            for (int i = 0; i < 5 * FramesPerSecond && !GetEngine().FindObjectOfType<game::Car>();
                 ++i)
                runner.Step();
            if (!GetEngine().FindObjectOfType<game::Car>())
                throw std::runtime_error("the player did not start the level");
            return;
        }
        auto* window = GetEngine().FindObjectOfType<game::TapToPlayWindow>();
        if (!window) throw std::runtime_error("no tap-to-play window");
        auto* button = window->GetGameObject().GetComponentInChildren<engine::Button>();
        if (!button) throw std::runtime_error("no play button");
        const glm::vec2 at =
            button->GetGameObject().GetComponent<engine::RectTransform>()->ScreenPosition();
        auto* input = GetEngine().GetSystem<engine::InputSystem>();
        input->QueuePointerDown(0, at);
        runner.Step();
        input->QueuePointerUp(0, at);
        runner.Step();
        if (!GetEngine().FindObjectOfType<game::Car>())
            throw std::runtime_error("the tap did not start the level");
    }
    // Stops the level's countdown, so that a benchmark can run frames for as long as it likes.
    void StopCountdown() {
        if (auto* hud = GetEngine().FindObjectOfType<game::HUDWindow>()) hud->OnGameFinished();
    }
    // Until the countdown has completed the level (a minute of play at most).
    bool LevelRunning() { return !won && GetEngine().Time().time < 60.0; }
};

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ReportAllocations(benchmark::State& state, long allocations) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The first benchmark to run, so the peak is that of one game and not of the others: the
// process's peak resident memory after a whole level has been played.
void BM_LevelPeakMemory(benchmark::State& state) {
    const long before = PeakResidentKilobytes();
    for (auto _ : state) {
        Game g(true);
        g.TapPlay();
        while (g.LevelRunning()) g.runner.Step();
        g.runner.Step(FramesPerSecond);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
    state.counters["before_MiB"] = static_cast<double>(before) / 1024.0;
}
BENCHMARK(BM_LevelPeakMemory)->Iterations(Frames(1))->Unit(benchmark::kMillisecond);

// LoadSceneNow("Game") as the program's first scene: the services, the pool of 100 cars, the
// 81 ground tiles, the windows. Resources stay loaded from one start to the next, as they do
// in a running program. `objects` counts the first start's objects.
void BM_SceneStart(benchmark::State& state) {
    TempDataFolder data;
    platform::HeadlessRunner runner(Game::Options());
    game::InstallGame(runner.GetEngine());
    long allocations = 0;
    double objects = 0;
    for (auto _ : state) {
        const long before = alloc_counter::Count();
        runner.GetEngine().Scenes().LoadSceneNow("Game");
        allocations += alloc_counter::Count() - before;
        state.PauseTiming();
        if (objects == 0) objects = static_cast<double>(runner.GetEngine().ObjectCount());
        runner.GetEngine().Scenes().TearDown();
        runner.Step();  // the old scene's objects go at the end of a frame
        state.ResumeTiming();
    }
    runner.GetEngine().Shutdown();
    state.counters["allocs"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["objects"] = objects;
}
BENCHMARK(BM_SceneStart)->Unit(benchmark::kMillisecond);

// The restart after a level: the running scene saves the player's progress as it unloads
// (two files written atomically), then the Game scene starts again.
void BM_SceneRestart(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        g.GetEngine().Scenes().LoadSceneNow("Game");
        state.PauseTiming();
        g.runner.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneRestart)->Unit(benchmark::kMillisecond);

// One frame of a running level played by the built-in player: input, mechanics, the attack's
// ray, interface and tweens. A headless frame draws nothing (its backend does not draw, so the
// renderers are not even sorted): see the SDL render benchmark for drawing. The iterations stay
// inside one level (2 s of warm-up, 25 s timed, the level lasts 30 s), with the formations the
// player meets there: `cars` is the mean number of cars in the running column over the timed
// frames (a few, not a full formation: the player keeps destroying them). Argument: 0 a new
// player, 1 a returning one.
void BM_LevelFrame(benchmark::State& state) {
    Game g(true, state.range(0) == 1);
    g.TapPlay();
    g.runner.Step(2 * FramesPerSecond);
    const auto* cars = g.GetEngine().FindObjectOfType<game::Cars>();
    double carFrames = 0;
    const long before = alloc_counter::Count();
    alloc_counter::Trace(true);
    for (auto _ : state) {
        g.runner.Step();
        carFrames += static_cast<double>(cars->TempColumn().size());
    }
    alloc_counter::Trace(false);
    ReportAllocations(state, alloc_counter::Count() - before);
    state.counters["cars"] = carFrames / static_cast<double>(state.iterations());
    if (!g.LevelRunning()) state.SkipWithError("the level ended while timed");
}
BENCHMARK(BM_LevelFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(Frames(25 * FramesPerSecond))
    ->Repetitions(Repeats(3))
    ->Unit(benchmark::kMicrosecond);

// A whole level played by the built-in player, from the frame after its tap on play until the
// countdown completes the level. The scene's start (BM_SceneStart) and the frames up to the
// tap are not timed; the whole program, start to exit, is measured with /usr/bin/time (see
// README.md). Argument: 0 a new player (whose progress through the formations is saved as it
// goes), 1 a returning one.
void BM_WholeLevel(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>(true, state.range(0) == 1);
        g->TapPlay();
        state.ResumeTiming();
        while (g->LevelRunning()) {
            g->runner.Step();
            ++frames;
        }
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A formation of `range(0)` cars on the real scene, moved and turned as one group by the
// mover. The level's countdown is stopped so that the timed frames stay inside the level, and
// the attack is switched off so that the formation stays whole (it would destroy the cars the
// crosshair rests on): its ray is cast from the crosshair every frame instead, as the attack
// casts it. `cars` is the formation's size over the timed frames.
void BM_Formation(benchmark::State& state) {
    Game g;
    g.TapPlay();
    g.StopCountdown();
    g.GetEngine().FindObjectOfType<game::Attack>()->SetEnabled(false);
    const engine::Transform& crosshair =
        g.GetEngine().FindObjectOfType<game::CarCursor>()->GetTransform();
    auto* cars = g.GetEngine().FindObjectOfType<game::Cars>();
    const game::CarSettings* kind = cars->TempColumn().front()->carSettings;
    const int count = static_cast<int>(state.range(0));
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 at{(static_cast<float>(i % columns) - columns / 2) * 0.3f,
                           static_cast<float>(i / columns) * 0.3f - 4.0f};
        cars->CreateCar(kind, at);
    }
    auto frame = [&] {
        g.runner.Step();
        const glm::vec3 at = crosshair.Position();
        benchmark::DoNotOptimize(
            engine::Physics2D::Raycast({at.x, at.y}, {0.0f, -1.0f}, game::Attack::RayLength));
    };
    for (int i = 0; i < FramesPerSecond; ++i) frame();
    const size_t carsBefore = cars->TempColumn().size();
    const long before = alloc_counter::Count();
    alloc_counter::Trace(true);
    for (auto _ : state) frame();
    alloc_counter::Trace(false);
    ReportAllocations(state, alloc_counter::Count() - before);
    state.counters["cars"] = static_cast<double>(cars->TempColumn().size());
    if (cars->TempColumn().size() != carsBefore) state.SkipWithError("cars were lost while timed");
}
BENCHMARK(BM_Formation)->Arg(1000)->Iterations(Frames(600))->Unit(benchmark::kMicrosecond);

}  // namespace
