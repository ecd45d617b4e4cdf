/*
 * Gives an engine its headless screen and audio in one call, after its modules are installed.
 */
#include "platform/headless/headless_backends.h"

#include "platform/headless/headless_runner.h"

namespace platform {

void InstallHeadlessBackends(engine::Engine& engine, int screenWidth, int screenHeight) {
    InstallHeadlessRender(engine, screenWidth, screenHeight);
    InstallHeadlessAudio(engine);
}

}  // namespace platform
