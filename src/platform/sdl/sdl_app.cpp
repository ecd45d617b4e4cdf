#include "platform/sdl/sdl_app.h"

namespace platform::sdl {

int RunWindowed(engine::Engine& /*engine*/, const WindowOptions& /*options*/) { return 1; }

bool DisplayAvailable() { return false; }

}  // namespace platform::sdl
