#include "engine/modules.h"

namespace engine {

void InstallPhysics2D(Engine& /*engine*/) {}

}  // namespace engine
