/*
 * Adds the 3D physics world to an engine and registers the component types that use it; a
 * component enabled before the world exists finds no system and stays out of it.
 */
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/modules.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/physics3d_world.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider3d.h"

namespace engine {

void InstallPhysics3D(Engine& engine) {
    engine.AddSystem(std::make_unique<Physics3DWorld>());
    engine.Types().Component<SphereCollider3D>("SphereCollider3D");
    engine.Types().Component<BoxCollider3D>("BoxCollider3D");
    engine.Types().Component<Rigidbody>("Rigidbody");
}

}  // namespace engine
