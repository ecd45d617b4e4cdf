// Cost of the drawn frame: the SDL backend with the software renderer on SDL's offscreen
// driver (what a machine without a GPU, and CI, draw with). A frame of a running level at the
// default window and at the interface's 1080×1920 reference size, and fields of 1,000 and
// 10,000 car sprites. Each iteration is one engine frame and its presentation.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/resource_store.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/data_folder.h"
#include "game/app/autoplay.h"
#include "game/app/run_report.h"
#include "game/game.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars_scheme_type.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_manager.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_render_backend.h"
#include "smoke.h"
#include "temp_data_folder.h"

namespace {

constexpr int FramesPerSecond = 60;

// An offscreen window of the given size whose software renderer draws the engine's frames.
class OffscreenScreen {
public:
    OffscreenScreen(engine::Engine& engine, int width, int height) : _engine(engine) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        _window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        _renderer = _window ? SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!_renderer) throw std::runtime_error(SDL_GetError());
        auto backend = std::make_unique<platform::sdl::SdlRenderBackend>(_renderer);
        _backend = backend.get();
        engine.GetSystem<engine::RenderSystem>()->SetBackend(std::move(backend));
    }
    ~OffscreenScreen() {
        _engine.GetSystem<engine::RenderSystem>()->SetBackend(nullptr);
        SDL_DestroyRenderer(_renderer);
        SDL_DestroyWindow(_window);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    // One frame of the engine, drawn and presented as the window presents it.
    void Frame() {
        _engine.RunFrame(1.0f / FramesPerSecond);
        SDL_RenderPresent(_renderer);
    }
    const platform::sdl::SdlRenderBackend& Backend() const { return *_backend; }

private:
    engine::Engine& _engine;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    platform::sdl::SdlRenderBackend* _backend = nullptr;
};

platform::HeadlessOptions Options(int width, int height) {
    platform::HeadlessOptions o;
    o.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
}

// What the backend handed SDL per timed frame: copies, filled rectangles, geometry calls.
void ReportDrawCalls(benchmark::State& state, long drawCalls) {
    state.counters["draw_calls"] =
        static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
}

// A frame of a running level played by the built-in player (a returning player, from 2 s into
// the level): ground, cars, crosshair, explosions, the HUD and the off-screen arrow, drawn.
// Argument: the window's width (height 16:9 of it).
void BM_DrawnLevelFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    TempDataFolder data;
    engine::Random::Seed(1);
    platform::HeadlessRunner runner(Options(width, height));
    engine::Engine& engine = runner.GetEngine();
    OffscreenScreen screen(engine, width, height);
    game::InstallGame(engine);
    auto& report = engine.AddSystem(std::make_unique<game::RunReport>(engine));
    engine.AddSystem(std::make_unique<game::Autoplay>(engine, report, 0));
    runner.LoadScene("Game");
    engine.SceneContainer()->Resolve<game::ISaveLoadService>().PlayerData().SetColumnIndex(
        game::EnumTools::GetLength<game::CarsSchemeType>());
    for (int i = 0; i < 3 * FramesPerSecond; ++i) screen.Frame();
    if (!engine.FindObjectOfType<game::Car>()) throw std::runtime_error("the level did not start");
    long drawCalls = 0;
    for (auto _ : state) {
        screen.Frame();
        drawCalls += screen.Backend().DrawCalls();
    }
    ReportDrawCalls(state, drawCalls);
    engine.Shutdown();
}
// 25 s of the 30 s level, so that every timed frame is one of play.
BENCHMARK(BM_DrawnLevelFrame)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(Frames(25 * FramesPerSecond))
    ->Unit(benchmark::kMicrosecond);

// N car sprites (bodies, tracks and lights in the car's own sorting orders, so three pictures)
// at random places and headings over a 540×960 view, nothing moving. Argument: N.
void BM_DrawnSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::HeadlessRunner runner(Options(540, 960));
    engine::Engine& engine = runner.GetEngine();
    OffscreenScreen screen(engine, 540, 960);
    engine::GameObject& eye = engine.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 0, -10});
    eye.AddComponent<engine::Camera>().SetMain(true);
    const char* pictures[3] = {"Sprites/Cars/jeep_track", "Sprites/Cars/jeep_body",
                               "Sprites/Cars/jeep_lights"};
    engine::Random::Seed(7);
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = engine.CreateObject("Sprite");
        o.GetTransform().SetPosition(
            {engine::Random::Range(-2.8f, 2.8f), engine::Random::Range(-5.0f, 5.0f), 0.0f});
        o.GetTransform().SetLocalEulerAngles({0, 0, engine::Random::Range(0.0f, 360.0f)});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.SetSprite(engine.Resources().Load<engine::Sprite>(pictures[i % 3]));
        r.SetSortingOrder(9 + i % 3);
    }
    for (int i = 0; i < 10; ++i) screen.Frame();
    long drawCalls = 0;
    for (auto _ : state) {
        screen.Frame();
        drawCalls += screen.Backend().DrawCalls();
    }
    ReportDrawCalls(state, drawCalls);
}
BENCHMARK(BM_DrawnSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
