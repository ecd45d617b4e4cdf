// Counts heap allocations made while frames run, to hold warm frames to none.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/resource_store.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "platform/headless/headless_runner.h"
#include "support/alloc_counter.h"

using namespace engine;

namespace {

// Draws every frame but keeps nothing, so only the engine's own allocations count.
class SinkBackend : public IRenderBackend {
public:
    glm::ivec2 ScreenSize() const override { return {540, 960}; }
    void BeginFrame(const Color&) override {}
    void EndFrame() override {}
    // One id for every sprite means no lookup table is needed, which could itself allocate and
    // spoil the count.
    TextureId SpriteTexture(const Sprite&, float) override { return TextureId{1}; }
    // Derives a size from the text's length alone, so "12345" gives 50 x 20 without a font being
    // read.
    TextTexture RenderText(const TextRequest& r, TextureId) override {
        ++texts;
        return {TextureId{2}, {static_cast<int>(r.text.size()) * 10, 20}};
    }
    void ReleaseTexture(TextureId) override {}
    // Keeps only a total, as copying the spans would allocate.
    void DrawGeometry(TextureId, std::span<const Vertex> v, std::span<const int>) override {
        vertices += v.size();
    }
    size_t vertices = 0;
    int texts = 0;
};

TEST(RenderAllocation, WarmFramesOfSpritesParticlesAndInterfaceAllocateNothing) {
    platform::HeadlessOptions o;
    o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/render";
    platform::HeadlessRunner runner(o);
    Engine& e = runner.GetEngine();
    // The reference is taken before ownership moves to the render system, and is good while this
    // backend stays installed.
    auto backend = std::make_unique<SinkBackend>();
    SinkBackend& sink = *backend;
    e.GetSystem<RenderSystem>()->SetBackend(std::move(backend));

    GameObject& cam = e.CreateObject("Camera");
    cam.AddComponent<Camera>().SetMain(true);
    const Sprite* box = e.Resources().Load<Sprite>("Sprites/box");
    // Spreads the sprites over x from -3 to 3, y from -2 to 2 and three sorting orders, so there
    // is real sorting to do: sprite 9 lands at (-1, 2) with order 0.
    for (int i = 0; i < 50; ++i) {
        GameObject& s = e.CreateObject("Sprite");
        s.GetTransform().SetPosition({float(i % 7) - 3, float(i % 5) - 2, 0});
        auto& r = s.AddComponent<SpriteRenderer>();
        r.SetSprite(box);
        r.SetSortingOrder(i % 3);
    }
    auto& sparks = e.CreateObject("Sparks").AddComponent<ParticleSystem>();
    ParticleSystem::Settings ps;
    ps.sprite = box;
    ps.rate = 60;
    ps.capacity = 64;
    sparks.SetSettings(ps);
    sparks.Play();

    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().SetReferenceSize({1080, 1920});
    GameObject& bar = e.CreateObject("Bar", &canvas.GetTransform());
    bar.AddComponent<RectTransform>();
    auto& fill = bar.AddComponent<Image>();
    fill.SetFillMethod(Image::FillMethod::Radial);
    GameObject& text = e.CreateObject("Score", &canvas.GetTransform());
    text.AddComponent<RectTransform>();
    // The sink's RenderText ignores the font, so the name is only a placeholder.
    const Font font("unused.ttf");
    auto& label = text.AddComponent<Label>();
    label.SetFont(&font);
    label.SetText("12345");

    runner.Step(120);  // warm: buffers have grown to their working size
    // Read after the warm-up, so that first-time growth is left out of the difference.
    const long before = alloc_counter::Count();
    const size_t drawnBefore = sink.vertices;
    for (int i = 0; i < 120; ++i) {
        // Runs from 0 to 59/60 twice over the loop, so the fill amount differs in every frame.
        fill.SetFillAmount(float(i % 60) / 60.0f);
        label.SetText(i % 2 ? "12345" : "54321");  // same length: the string's storage is reused
        runner.Step();
    }
    // Checked once the loop is over, so the assertions' own allocations are not counted. A single
    // allocation in any of the 120 frames fails the test.
    EXPECT_EQ(alloc_counter::Count() - before, 0);
    EXPECT_GT(sink.vertices, drawnBefore);  // the frames did draw
    // The text changes in each of the 120 measured frames, so a label that skipped its redraws
    // would fall short here.
    EXPECT_GT(sink.texts, 100);
}

}  // namespace
