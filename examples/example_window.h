#pragma once

// What every example does around its own scene: an engine over examples/resources with all
// its modules, and a window that builds the scene once it is open (so the scene sees the real
// screen size). `--screenshot FILE --at S` saves the frame at game time S and exits.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/modules.h"
#include "platform/sdl/sdl_app.h"

namespace examples {

inline int RunExample(int argc, char** argv, const char* title,
                      const std::function<void(engine::Engine&)>& buildScene) {
    platform::sdl::WindowOptions window;
    window.title = title;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--screenshot" && i + 1 < argc) {
            window.screenshotFile = argv[++i];
        } else if (arg == "--at" && i + 1 < argc) {
            window.screenshotAt = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--screenshot FILE [--at SECONDS]]\n", argv[0]);
            return 2;
        }
    }
    if (!window.screenshotFile.empty() && window.screenshotAt < 0) window.screenshotAt = 0;

    engine::EngineConfig config;
    config.resourcesRoot = EXAMPLES_RESOURCES_DIR;
    config.applicationName = title;
    engine::Engine engine(config);
    engine::InstallEngineModules(engine);
    window.onOpened = [&] { buildScene(engine); };
    return platform::sdl::RunWindowed(engine, window);
}

}  // namespace examples
