/*
 * Hands the engine a new InputSystem, passing its ownership along.
 */
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/modules.h"

namespace engine {

void InstallInput(Engine& engine) {
    engine.AddSystem(std::make_unique<InputSystem>());
}

}  // namespace engine
