#include "engine/modules.h"

namespace engine {

void InstallPurchase(Engine& /*engine*/) {}

}  // namespace engine
