#pragma once

namespace engine {

class Engine;

// Adds every engine module to an engine: their component and asset types, file loaders and
// frame systems. Platform backends are added afterwards by the platform.
void InstallEngineModules(Engine& engine);

// One per module, each defined in its own folder.
void InstallTweens(Engine& engine);
void InstallRender(Engine& engine);
void InstallUi(Engine& engine);
void InstallInput(Engine& engine);
void InstallPhysics2D(Engine& engine);
void InstallPhysics3D(Engine& engine);
void InstallAudio(Engine& engine);
void InstallPurchase(Engine& engine);

}  // namespace engine
