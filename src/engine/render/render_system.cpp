/*
 * Draws one frame at a time through a Painter made from the installed backend, and keeps the lists
 * of renderers, cameras and layers that a frame is built from. The lists hold plain pointers and
 * own nothing, so an object has to be removed before it is destroyed. OnRender gathers the debug
 * shapes first, then clears the screen, draws a sorted copy of the renderers and the shapes
 * through the main camera, and finishes with the layers.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gizmos.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr const char* DefaultFontPath = "Fonts/DejaVuSans";
}

RenderSystem::RenderSystem(Engine& engine) : _engine(engine) {
    _renderers.reserve(256);
    _sorted.reserve(256);
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    // The painter is made from the backend, so it goes before the backend it draws with. The
    // generation also rises when the backend is removed.
    _painter.reset();
    _backend = std::move(backend);
    ++_generation;
    if (_backend) _painter = std::make_unique<Painter>(*_backend);
}

glm::ivec2 RenderSystem::ScreenSize() const {
    return _backend ? _backend->ScreenSize() : glm::ivec2(0);
}

void RenderSystem::AddRenderer(Renderer& renderer) {
    renderer._sequence = ++_nextSequence;
    renderer._index = _renderers.size();
    _renderers.push_back(&renderer);
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
    const size_t at = renderer._index;
    // A renderer that was never added has index 0, so the pointer is compared as well; otherwise
    // it would evict whichever renderer sits there.
    if (at >= _renderers.size() || _renderers[at] != &renderer) return;
    // The list's order does not matter (drawing sorts by order, then sequence), so the last
    // one fills the gap and a teardown stays linear.
    _renderers[at] = _renderers.back();
    _renderers[at]->_index = at;
    _renderers.pop_back();
}

void RenderSystem::AddCamera(Camera& camera) {
    _cameras.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) {
    std::erase(_cameras, &camera);
}

Camera* RenderSystem::MainCamera() const {
    for (Camera* c : _cameras)
        if (c->IsMain()) return c;
    return nullptr;
}

void RenderSystem::AddLayer(IRenderLayer& layer) {
    _layers.push_back(&layer);
}

void RenderSystem::RemoveLayer(IRenderLayer& layer) {
    std::erase(_layers, &layer);
}

const Font* RenderSystem::DefaultFont() {
    if (!_defaultFontLooked) {
        // Set before the load, so a missing font is looked for once and not on each call.
        _defaultFontLooked = true;
        _defaultFont = _engine.Resources().Load<Font>(DefaultFontPath);
    }
    return _defaultFont;
}

const Font& RenderSystem::RequireDefaultFont() {
    if (const Font* font = DefaultFont()) return *font;
    throw ResourceError((_engine.Resources().Root() / DefaultFontPath).string() +
                        ".ttf: the default font of labels is missing");
}

void RenderSystem::CollectGizmos() {
    Gizmos::BeginPass();
    _engine.RunGizmoHooks();
}

void RenderSystem::OnRender() {
    const bool gizmos = Gizmos::Enabled();
    if (gizmos)
        CollectGizmos();
    else if (_gizmosShown)
        _engine.StopGizmoHooks();
    _gizmosShown = gizmos;
    // The gizmo hooks are run before this return, so they run even when nothing is drawn.
    if (!_backend || !_backend->Draws()) return;

    Camera* camera = MainCamera();
    _backend->BeginFrame(camera ? camera->BackgroundColor() : Color{0, 0, 0, 1});
    if (camera) {
        // Sorting a copy leaves _renderers as it is, because each renderer's _index must keep
        // matching its slot there.
        _sorted.assign(_renderers.begin(), _renderers.end());
        std::sort(_sorted.begin(), _sorted.end(), [](const Renderer* a, const Renderer* b) {
            if (a->SortingOrder() != b->SortingOrder())
                return a->SortingOrder() < b->SortingOrder();
            // AddRenderer gives out each sequence number once, so std::sort, which is not stable,
            // still yields one definite order.
            return a->_sequence < b->_sequence;
        });
        for (Renderer* r : _sorted) r->Draw(*_painter, *camera);
        if (gizmos) DrawGizmos(*_painter, *camera);
    }
    for (IRenderLayer* layer : _layers) layer->DrawLayer(*_painter);
    _backend->EndFrame();
}

void RenderSystem::DrawGizmos(Painter& painter, const Camera& camera) {
    for (const Gizmos::Shape& shape : Gizmos::Shapes()) {
        const glm::vec2 c = glm::vec2(camera.WorldToScreenPoint(shape.center));
        const float ppu = camera.PixelsPerUnit();
        if (shape.kind == Gizmos::Shape::Kind::Sphere) {
            painter.Disc(c, shape.size.x * ppu, shape.color);
            continue;
        }
        // A box seen along z is its x-y outline.
        const glm::vec2 h = glm::vec2(shape.size) * 0.5f * ppu;
        // The corners run round the box, and the modulo below joins the last to the first. A 2 x 1
        // box at 100 pixels per unit has h = (100, 50).
        const glm::vec2 p[4] = {c + glm::vec2(-h.x, -h.y), c + glm::vec2(h.x, -h.y),
                                c + glm::vec2(h.x, h.y), c + glm::vec2(-h.x, h.y)};
        for (int i = 0; i < 4; ++i) painter.Line(p[i], p[(i + 1) % 4], 2.0f, shape.color);
    }
}

}  // namespace engine
