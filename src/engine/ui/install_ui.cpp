#include "engine/modules.h"

namespace engine {

void InstallUi(Engine& /*engine*/) {}

}  // namespace engine
