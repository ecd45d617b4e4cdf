#include "platform/headless/headless_runner.h"

namespace platform {

void InstallHeadlessBackends(engine::Engine& /*engine*/, int /*screenWidth*/, int /*screenHeight*/) {}

}  // namespace platform
