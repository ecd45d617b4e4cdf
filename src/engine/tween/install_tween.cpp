#include "engine/modules.h"

namespace engine {

void InstallTweens(Engine& /*engine*/) {}

}  // namespace engine
