#include "platform/headless/headless_backends.h"

namespace platform {

void InstallHeadlessRender(engine::Engine& /*engine*/, int /*screenWidth*/, int /*screenHeight*/) {}

}  // namespace platform
