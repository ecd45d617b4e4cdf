/*
 * Ties a renderer's place in the render system's list to its enabled state; without a RenderSystem
 * both calls do nothing.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

void Renderer::OnEnable() {
    if (auto* system = GetGameObject().GetEngine().GetSystem<RenderSystem>())
        system->AddRenderer(*this);
}

void Renderer::OnDisable() {
    if (auto* system = GetGameObject().GetEngine().GetSystem<RenderSystem>())
        system->RemoveRenderer(*this);
}

}  // namespace engine
