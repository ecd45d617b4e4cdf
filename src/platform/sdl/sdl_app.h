#pragma once

#include <functional>
#include <string>

#include "engine/render/render_backend.h"
#include "platform/sdl/vector_rasteriser.h"

namespace engine {
class Engine;
}  // namespace engine

namespace platform::sdl {

struct WindowOptions {
    int width = engine::DefaultScreenWidth;
    int height = engine::DefaultScreenHeight;
    std::string title;
    std::string screenshotFile;  // empty: no screenshot
    double screenshotAt = -1;    // game time of the screenshot
    // More than one: a series from screenshotAt, screenshotEvery apart, the file names
    // numbered ("shot.png" gives shot-00.png, shot-01.png, …).
    int screenshotCount = 1;
    double screenshotEvery = 1.0 / 30.0;
    // False: the player's pointers, keys and focus do not reach the game (a replay plays).
    bool playerInput = true;
    // Called after every frame; returning true ends the run.
    std::function<bool()> shouldStop;
    // Called once the window, its screen and sound are in place, before the first frame: the
    // first scene loads here, so that its creation hooks see the real screen size.
    std::function<void()> onOpened;
    // Rasterises vector pictures before SDL_image does, if set (see SdlRenderBackend).
    VectorRasteriser vectorRasteriser;
    // Called once, when the first frame is on the screen: from then on a tap reaches the game.
    std::function<void()> onFirstFrame;
    // Called after every frame is handed to the screen (a browser's page is told what shows).
    std::function<void()> onFrameShown;
    // Called with the exit status once the run is over and the window is closed. In a browser
    // RunWindowed never returns, so this is where a run's end is learned.
    std::function<void(int)> onFinished;
};

// Opens the window, plays until the window is closed, the engine asks to quit or shouldStop
// says so, then runs the application-quit hooks. Returns the process exit status.
int RunWindowed(engine::Engine& engine, const WindowOptions& options);

// Shows `text` in a message window of its own and returns once the player has closed it.
// Does nothing where no real display is there to show it (no display, or SDL's offscreen and
// dummy drivers).
void ShowMessage(const std::string& title, const std::string& text);

// Whether a display can be opened (a real one, or SDL's offscreen/dummy drivers when asked).
bool DisplayAvailable();

}  // namespace platform::sdl
