#include "platform/headless/headless_backends.h"

namespace platform {

void InstallHeadlessAudio(engine::Engine& /*engine*/) {}

}  // namespace platform
