#include "engine/modules.h"

namespace engine {

void InstallRender(Engine& /*engine*/) {}

}  // namespace engine
