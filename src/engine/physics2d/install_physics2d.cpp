/*
 * Adds the 2D physics world to an engine as a system, which the colliders look up when they are
 * enabled, and registers the box, circle and rigid body component types.
 */
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/modules.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

void InstallPhysics2D(Engine& engine) {
    engine.AddSystem(std::make_unique<Physics2DWorld>());
    engine.Types().Component<BoxCollider2D>("BoxCollider2D");
    engine.Types().Component<CircleCollider2D>("CircleCollider2D");
    engine.Types().Component<Rigidbody2D>("Rigidbody2D");
}

}  // namespace engine
