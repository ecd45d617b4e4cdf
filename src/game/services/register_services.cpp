/*
 * Registers GizmosService as a component type with the engine, under its own name.
 */
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/game.h"
#include "game/services/gizmos_service.h"

namespace game {

void RegisterServiceTypes(engine::Engine& engine) {
    engine.Types().Component<GizmosService>("GizmosService");
}

}  // namespace game
