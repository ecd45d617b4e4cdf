#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/painter.h"
#include "engine/render/render_backend.h"

namespace engine {

class Engine;
class Renderer;
class Camera;
class Font;

// Something drawn over the world, in screen space (the user interface).
class IRenderLayer {
public:
    virtual ~IRenderLayer() = default;
    virtual void DrawLayer(Painter& painter) = 0;
};

// Draws a frame: the main camera's background, the renderers by sorting order, the debug
// shapes when the debug view is on, then the screen-space layers in the order they were added.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The render system of the running engine, or nullptr.
    static RenderSystem* Current();

    // Installs the drawing backend (nullptr removes it). Textures of the previous backend are
    // gone: holders notice through the generation.
    void SetBackend(std::unique_ptr<IRenderBackend> backend);
    IRenderBackend* Backend() const { return _backend.get(); }
    int BackendGeneration() const { return _generation; }
    glm::ivec2 ScreenSize() const;

    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    Camera* MainCamera() const;
    void AddLayer(IRenderLayer& layer);
    void RemoveLayer(IRenderLayer& layer);

    // The bundled font, for labels that name none (nullptr when it is missing).
    const Font* DefaultFont();
    // The default font, which a scene with labels needs: throws ResourceError naming its file
    // when it is missing (a damaged one throws as it loads).
    const Font& RequireDefaultFont();

    // Runs the OnDrawGizmos of every started, active and enabled component that has one (the
    // engine keeps the list while the debug view is on: OnRender drops it when the view goes
    // off).
    void CollectGizmos();
    void OnRender() override;

private:
    void DrawGizmos(Painter& painter, const Camera& camera);

    Engine& _engine;
    std::unique_ptr<IRenderBackend> _backend;
    std::unique_ptr<Painter> _painter;
    int _generation = 0;
    uint64_t _nextSequence = 0;
    std::vector<Renderer*> _renderers;
    std::vector<Renderer*> _sorted;
    std::vector<Camera*> _cameras;
    std::vector<IRenderLayer*> _layers;
    const Font* _defaultFont = nullptr;
    bool _defaultFontLooked = false;
    bool _gizmosShown = false;  // the last pass drew the debug view
};

}  // namespace engine
