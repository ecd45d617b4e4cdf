/*
 * Adds the TweenSystem to an engine; TweenSystem::Current throws without it.
 */
#include "engine/core/engine.h"
#include "engine/modules.h"
#include "engine/tween/tween_system.h"

namespace engine {

void InstallTweens(Engine& engine) {
    engine.AddSystem(std::make_unique<TweenSystem>(engine));
}

}  // namespace engine
