#include "platform/sdl/sdl_app.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/render/gizmos.h"
#include "engine/render/render_system.h"
#include "engine/replay/replay_file.h"
#include "platform/sdl/sdl_backends.h"
#include "platform/sdl/sdl_render_backend.h"

namespace platform::sdl {

namespace {

// A frame that took longer than this (a breakpoint, a dragged window) counts as this long.
constexpr float MaxFrameSeconds = 0.1f;
// The game runs in whole frames of this length at the display's pace, as headless runs do, so
// a window's run can be recorded and replayed exactly; screenshot runs take one a picture.
constexpr double GameFrameSeconds = 1.0 / engine::ReplayFramesPerSecond;
constexpr int MaxFramesAtOnce = 6;

// Whether the video driver in use shows a real display (not SDL's offscreen or dummy one).
bool RealDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The window, its renderer and the game's frames. Frame() runs one frame and returns, so a
// browser can call it once per animation frame; the desktop calls it until it says stop.
class WindowedApp {
public:
    WindowedApp(engine::Engine& engine, const WindowOptions& options)
        : _engine(engine), _options(options) {}
    ~WindowedApp() { Close(); }

    bool Open() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            return Fail("SDL_Init");
        _sdl = true;
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return Fail("IMG_Init");
        _img = true;
        if (TTF_Init() != 0) return Fail("TTF_Init");
        _ttf = true;
        const int w = std::max(_options.width, 1), h = std::max(_options.height, 1);
        // The desk the window is fitted to: none in a browser (the page sizes the canvas),
        // nor on offscreen and dummy displays (screenshots keep the size asked).
        std::optional<PixelRect> desk;
#ifndef __EMSCRIPTEN__
        SDL_Rect usable{};
        if (RealDriver() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
            usable.h > 0)
            desk = PixelRect{usable.x, usable.y, usable.w, usable.h};
#endif
        const PixelRect place =
            desk ? FitWindow(w, h, *desk)
                 : PixelRect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
        // The renderer draws with WebGL (OpenGL ES 2): a window made for it now is not made
        // again when the renderer comes, which would set up the canvas a second time.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        flags |= SDL_WINDOW_OPENGL;
#endif
        _window =
            SDL_CreateWindow(_options.title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (!_window) return Fail("SDL_CreateWindow");
        // The window manager's frame is known once the window is up: fit again with it.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (desk && SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 &&
            top + left + bottom + right > 0) {
            const PixelRect framed =
                FitWindow(w, h, *desk, {left, top, left + right, top + bottom});
            SDL_SetWindowSize(_window, framed.w, framed.h);
            SDL_SetWindowPosition(_window, framed.x, framed.y);
        }
        _renderer =
            SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) return Fail("SDL_CreateRenderer");
        SDL_RendererInfo info{};
        _vsync = SDL_GetRendererInfo(_renderer, &info) == 0 &&
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        _render = _engine.GetSystem<engine::RenderSystem>();
        if (_render) {
            auto backend = std::make_unique<SdlRenderBackend>(_renderer);
            backend->SetVectorRasteriser(_options.vectorRasteriser);
            _backend = backend.get();
            _render->SetBackend(std::move(backend));
        }
        InstallSdlAudio(_engine, /*holdSounds=*/true);
        _last = SDL_GetPerformanceCounter();
        _owed = GameFrameSeconds;  // the first frame is drawn at once
        return true;
    }

    // One frame: events, the game's frame, a screenshot if it is due, the picture shown.
    // False once the run is over.
    bool Frame() {
        [[maybe_unused]] const bool touched = _touched;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) _running = false;
            if (event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                event.type == SDL_KEYDOWN)
                _touched = true;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 &&
                event.key.repeat == 0)
                engine::Gizmos::SetEnabled(!engine::Gizmos::Enabled());
            if (event.type == SDL_QUIT || !_options.playerInput) continue;
            const glm::ivec2 output = ScreenPixels();
            HandleInputEvent(_engine, event, output, PortraitArea(output.x, output.y));
        }
        if (!_running) return false;
            // The held sounds start a step a frame from the second, which is its own task in a
            // browser, so that opening the device and decoding the music hold no picture back. A
            // browser lets a page make sound only once the player has touched it: there they start
            // from the frame after the first tap, click or key, so that the tap's own frame is
            // not held back either.
#ifdef __EMSCRIPTEN__
        const bool soundsDue = touched;
#else
        const bool soundsDue = _shown;
#endif
        if (soundsDue && !_soundsStarted) _soundsStarted = !StartHeldSounds(_engine);

        const Uint64 now = SDL_GetPerformanceCounter();
        float dt =
            static_cast<float>(now - _last) / static_cast<float>(SDL_GetPerformanceFrequency());
        _last = now;
        dt = std::clamp(dt, 0.0f, MaxFrameSeconds);
        const int frames = Screenshooting() ? 1 : FramesOwed(dt);
        bool stop = false;
        for (int i = 0; i < frames && !stop; ++i) {
            // Only the picture shown is drawn: frames caught up after a slow one (the start,
            // a stall) would each draw the whole screen again, and a browser's frame that
            // answers a tap would take as many times as long.
            if (_backend) _backend->SetDrawing(i == frames - 1);
            _engine.RunFrame(static_cast<float>(GameFrameSeconds));
            // The game's time, counting the frames of a paused game as if it ran, so that a
            // window shown over a pause can be pictured too.
            _shotClock += _engine.Time().paused ? GameFrameSeconds * _engine.Time().timeScale
                                                : _engine.Time().deltaTime;
            stop = _engine.QuitRequested() || (_options.shouldStop && _options.shouldStop());
        }
        if (_backend) _backend->SetDrawing(true);
        if (frames == 0) {
            // No game frame is due yet (a display faster than the game's frames): the last
            // picture stays up.
            Rest(now);
            return true;
        }

        const double due = _options.screenshotAt + _shotsTaken * _options.screenshotEvery;
        if (Screenshooting() && _shotClock >= due - 1e-6) {
            // The frame is read before it is presented: afterwards its pixels are undefined.
            const std::string file = ShotFile(_shotsTaken);
            ++_shotsTaken;
            if (!_backend || !_backend->SavePng(file)) {
                std::fprintf(stderr, "skylock: cannot write screenshot %s: %s\n", file.c_str(),
                             SDL_GetError());
                _status = 1;
                return false;
            }
            _status = 0;
            if (_shotsTaken >= std::max(_options.screenshotCount, 1)) {
                _shotTaken = true;
                return false;
            }
        }
        SDL_RenderPresent(_renderer);
        if (!_shown) {
            _shown = true;
            if (_options.onFirstFrame) _options.onFirstFrame();
        }
        if (_options.onFrameShown) _options.onFrameShown();
        if (!_vsync) Rest(now);
        return !stop && !_engine.QuitRequested();
    }

    // Closes the window and tells the caller's onFinished. Returns the exit status.
    int Finish() {
        const int status = Close();
        if (_options.onFinished) _options.onFinished(status);
        return status;
    }

    // Runs the quit hooks and lets go of the window. Returns the exit status.
    int Close() {
        if (_closed) return _status;
        _closed = true;
        if (_renderer && Screenshooting() && !_shotTaken && _status == 0) {
            std::fprintf(stderr,
                         "skylock: the run ended at %.2f s of game time, before the screenshot "
                         "time %.2f s; no screenshot was written\n",
                         _engine.Time().time, _options.screenshotAt);
            _status = 1;
        }
        if (_renderer) _engine.Shutdown();
        // Textures go before the renderer that made them.
        if (_render && _backend && _render->Backend() == _backend) _render->SetBackend(nullptr);
        _backend = nullptr;
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        _renderer = nullptr;
        _window = nullptr;
        if (_ttf) TTF_Quit();
        if (_img) IMG_Quit();
        if (_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return _status;
    }

private:
    // How many game frames are due after `dt` s of real time. A frame is run once half of it
    // is owed, so a display at the game's own pace runs one a picture however late in the
    // picture the step is called (a browser calls it anywhere in its frame); a long hitch runs
    // at most MaxFrameSeconds of frames.
    int FramesOwed(float dt) {
        _owed += dt;
        int frames = static_cast<int>(std::floor(_owed / GameFrameSeconds + 0.5));
        frames = std::clamp(frames, 0, MaxFramesAtOnce);
        _owed -= frames * GameFrameSeconds;
        _owed = std::clamp(_owed, -0.5 * GameFrameSeconds, GameFrameSeconds);
        return frames;
    }
    // Waits, without vsync to wait for, until the next game frame is due.
    void Rest([[maybe_unused]] Uint64 since) {
#ifndef __EMSCRIPTEN__
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - since) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        const double due = (0.5 - _owed / GameFrameSeconds) * GameFrameSeconds;
        if (spent < due) SDL_Delay(static_cast<Uint32>((due - spent) * 1000.0) + 1);
#endif
    }
    bool Fail(const char* what) {
        std::fprintf(stderr, "skylock: %s failed: %s\n", what, SDL_GetError());
        _status = 1;
        return false;
    }
    bool Screenshooting() const {
        return !_options.screenshotFile.empty();
    }
    // The file of shot `index`: the file itself, or in a series the file numbered.
    std::string ShotFile(int index) const {
        const std::string& file = _options.screenshotFile;
        if (_options.screenshotCount <= 1) return file;
        char number[16];
        std::snprintf(number, sizeof number, "-%02d", index);
        const size_t slash = file.find_last_of('/');
        const size_t dot = file.find_last_of('.');
        const bool hasExtension =
            dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return hasExtension ? file.substr(0, dot) + number + file.substr(dot) : file + number;
    }
    glm::ivec2 ScreenPixels() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        return {w, h};
    }

    engine::Engine& _engine;
    WindowOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    engine::RenderSystem* _render = nullptr;
    SdlRenderBackend* _backend = nullptr;  // owned by the render system
    Uint64 _last = 0;
    double _owed = 0;  // real time not yet run as game frames
    double _shotClock = 0;
    bool _vsync = false;
    int _status = 0;
    bool _running = true;
    bool _shotTaken = false;  // the last of the screenshots
    int _shotsTaken = 0;
    bool _closed = false;
    bool _shown = false;
    bool _touched = false;  // the player has tapped, clicked or pressed a key
    bool _soundsStarted = false;
    bool _sdl = false, _img = false, _ttf = false;
};

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// The app the browser's main loop runs, for a frame asked for outside it.
WindowedApp* g_browserApp = nullptr;

// One frame in a browser; the last lets go of the app.
void BrowserFrame(void* arg) {
    if (static_cast<WindowedApp*>(arg)->Frame()) return;
    emscripten_cancel_main_loop();
    g_browserApp = nullptr;
    const std::unique_ptr<WindowedApp> done(static_cast<WindowedApp*>(arg));
    done->Finish();
}

}  // namespace

// A frame run at once, from the page: a hidden page gets no more animation frames, so what the
// game does on going to the background (pause, save) happens here and not on the return.
extern "C" EMSCRIPTEN_KEEPALIVE void skylock_frame_now() {
    if (g_browserApp) BrowserFrame(g_browserApp);
}
#endif

int RunWindowed(engine::Engine& engine, const WindowOptions& options) {
    auto app = std::make_unique<WindowedApp>(engine, options);
    if (!app->Open()) return app->Finish();
    if (options.onOpened) options.onOpened();
#ifdef __EMSCRIPTEN__
    // The first frame is drawn at once, in the task that started the game, rather than at the
    // next animation frame. Then the browser calls a frame per animation frame and this call
    // never returns; its stack frame does not outlive it, so the loop owns the app and lets it
    // go when the run ends.
    if (!app->Frame()) return app->Finish();
    g_browserApp = app.release();
    emscripten_set_main_loop_arg(BrowserFrame, g_browserApp, 0, 1);
    return 0;
#else
    while (app->Frame()) {
    }
    return app->Finish();
#endif
}

void ShowMessage(const std::string& title, const std::string& text) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    if (RealDriver())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DisplayAvailable() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = chosen && *chosen;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool real = RealDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return explicitDriver || real;
}

}  // namespace platform::sdl
