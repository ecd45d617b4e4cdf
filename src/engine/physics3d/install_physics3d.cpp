#include "engine/modules.h"

namespace engine {

void InstallPhysics3D(Engine& /*engine*/) {}

}  // namespace engine
