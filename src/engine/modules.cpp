#include "engine/modules.h"

namespace engine {

void InstallEngineModules(Engine& engine) {
    InstallInput(engine);
    InstallTweens(engine);
    InstallPhysics2D(engine);
    InstallPhysics3D(engine);
    InstallRender(engine);
    InstallUi(engine);  // after render: the interface draws as one of its layers
    InstallAudio(engine);
    InstallPurchase(engine);
}

}  // namespace engine
