/*
 * Connects the rendering module to an engine: file loaders by extension, component types by name,
 * then the render system itself.
 */
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/resource_store.h"
#include "engine/modules.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void InstallRender(Engine& engine) {
    ResourceStore& store = engine.Resources();
    // The return type is spelled out so that the loader yields a pointer to the base Asset,
    // whatever type FromFile returns. One lambda serves both picture formats.
    auto sprite = [](const std::filesystem::path& file) -> std::unique_ptr<Asset> {
        return Sprite::FromFile(file);
    };
    store.AddLoader(".svg", sprite);
    store.AddLoader(".png", sprite);
    store.AddLoader(".ttf", [](const std::filesystem::path& file) -> std::unique_ptr<Asset> {
        return Font::FromFile(file);
    });

    Registry& types = engine.Types();
    types.Component<SpriteRenderer>("SpriteRenderer");
    types.Component<Camera>("Camera");
    types.Component<ParticleSystem>("ParticleSystem");

    engine.AddSystem(std::make_unique<RenderSystem>(engine));
}

}  // namespace engine
