/*
 * Provides a render backend that remembers a screen size and draws nothing. Installing it hands
 * ownership to the engine's render system, and a later resize finds it again through that system.
 * Both calls do nothing when the engine has no render system, so the modules must be installed
 * first.
 */
#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "platform/headless/headless_backends.h"

namespace platform {

namespace {

// A screen with a size and no pixels: the engine skips building frames for it.
class HeadlessRenderBackend : public engine::IRenderBackend {
public:
    HeadlessRenderBackend(int width, int height) : _size(width, height) {}
    void SetSize(int width, int height) { _size = {width, height}; }

    glm::ivec2 ScreenSize() const override { return _size; }
    bool Draws() const override { return false; }
    void BeginFrame(const engine::Color&) override {}
    void EndFrame() override {}
    engine::TextureId SpriteTexture(const engine::Sprite&, float) override { return {}; }
    engine::TextTexture RenderText(const engine::TextRequest& request, engine::TextureId) override {
        // A rough measure, for code that asks how big a text would be.
        const int chars = static_cast<int>(request.text.size());
        // Half the pixel size per character, on a single line whatever the text holds: 4
        // characters at size 20 measure 40 by 20. The texture id stays empty, as there are no
        // pixels behind it.
        return {engine::TextureId{}, {chars * request.pixelSize / 2, request.pixelSize}};
    }
    void ReleaseTexture(engine::TextureId) override {}
    void DrawGeometry(engine::TextureId, std::span<const engine::Vertex>,
                      std::span<const int>) override {}

private:
    glm::ivec2 _size;
};

}  // namespace

void InstallHeadlessRender(engine::Engine& engine, int screenWidth, int screenHeight) {
    if (auto* render = engine.GetSystem<engine::RenderSystem>())
        render->SetBackend(std::make_unique<HeadlessRenderBackend>(screenWidth, screenHeight));
}

void SetHeadlessScreenSize(engine::Engine& engine, int screenWidth, int screenHeight) {
    auto* render = engine.GetSystem<engine::RenderSystem>();
    if (!render) return;
    // The cast yields null for a backend of another kind or for none, and the size is then left
    // alone.
    if (auto* backend = dynamic_cast<HeadlessRenderBackend*>(render->Backend()))
        backend->SetSize(screenWidth, screenHeight);
}

}  // namespace platform
