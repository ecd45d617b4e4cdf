#include "engine/modules.h"

namespace engine {

void InstallEngineModules(Engine& engine) {
    InstallInput(engine);
    InstallTweens(engine);
    InstallPhysics2D(engine);
    InstallPhysics3D(engine);
    InstallUi(engine);
    InstallRender(engine);
    InstallAudio(engine);
    InstallPurchase(engine);
}

}  // namespace engine
