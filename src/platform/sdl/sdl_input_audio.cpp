#include "platform/sdl/sdl_backends.h"

namespace platform::sdl {

void InstallSdlAudio(engine::Engine& /*engine*/) {}

bool HandleInputEvent(engine::Engine& /*engine*/, const SDL_Event& /*event*/, int /*screenWidth*/,
                      int /*screenHeight*/) {
    return false;
}

}  // namespace platform::sdl
