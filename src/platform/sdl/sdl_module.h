#pragma once

#include "platform/sdl/sdl_app.h"

namespace platform::sdl {

// What the program asks of the window backend when it loads it as a module (see the
// skylock_sdl target): the entry points of sdl_app.h.
struct ModuleEntry {
    int (*runWindowed)(engine::Engine& engine, const WindowOptions& options);
    void (*showMessage)(const std::string& title, const std::string& text);
    bool (*displayAvailable)();
};

}  // namespace platform::sdl

// The module's one exported name, looked up by the program after loading it.
extern "C" const platform::sdl::ModuleEntry* skylock_sdl_module();
