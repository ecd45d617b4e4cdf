#pragma once

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include "platform/sdl/window_shape.h"

namespace engine {
class Engine;
}

namespace platform::sdl {

// Audio through SDL2_mixer; with no sound device the game runs silent. The mixer closes with
// the engine (best before SDL_Quit). With `holdSounds`, the device is opened later, by
// StartHeldSounds, and the sounds asked for until then wait for it, playing as far as the game
// can tell: a window holds them until its first frame is on the screen, which would otherwise
// wait for the sound device to open and for the music to be decoded.
void InstallSdlAudio(engine::Engine& engine, bool holdSounds = false);
// One step of starting held sounds, one a frame: the first opens the device, each later one
// starts one held sound. False once none is held; from then on each sound starts as it is asked
// for.
bool StartHeldSounds(engine::Engine& engine);

// Turns one SDL event into engine input (pointers from mouse and touch, keys). Positions are
// converted to screen pixels from the bottom-left corner of a screen of the given size.
// Returns true when the event was input.
bool HandleInputEvent(engine::Engine& engine, const SDL_Event& event, int screenWidth,
                      int screenHeight);
// The same for a game screen that is `area` of a window of `output` pixels (a portrait game
// in a landscape window): positions are counted from the area's bottom-left corner.
bool HandleInputEvent(engine::Engine& engine, const SDL_Event& event, glm::ivec2 output,
                      const PixelRect& area);

}  // namespace platform::sdl
