// Every ease of the tween facility side by side: each dot runs across and back forever with
// its ease, named on the left. The bottom row shows a rotation, a scale and a colour tween.
// Shows sprites, tweens with eases and loops, and labels on a screen-space canvas.

#include <glm/glm.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/resource_store.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "example_window.h"

namespace {

using engine::Ease;

struct Row {
    Ease ease;
    const char* name;
};
constexpr Row Rows[] = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},   {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},   {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InCirc, "InCirc"},   {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
};
constexpr float RowHeight = 0.62f;  // world units
constexpr float Top = 4.3f;         // the first row's height
constexpr float Left = -0.9f, Right = 2.3f;

engine::SpriteRenderer& Shape(engine::Engine& e, const char* sprite, glm::vec3 at, float scale,
                              engine::Color color) {
    engine::GameObject& o = e.CreateObject(sprite);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(glm::vec3(scale));
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(e.Resources().Load<engine::Sprite>(sprite));
    r.SetColor(color);
    return r;
}

// A line of text whose left edge is at a world point, in the camera's view.
void Caption(engine::Engine& e, engine::Transform& canvas, const engine::Font& font,
             const std::string& text, glm::vec3 world) {
    const glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    engine::GameObject& o = e.CreateObject(text, &canvas);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({200, 40});
    rect.SetAnchoredPosition({screen.x, screen.y});
    auto& label = o.AddComponent<engine::Label>();
    label.SetFont(&font);
    label.SetFontSize(22);
    label.SetAlignment(engine::Label::Alignment::Left);
    label.SetText(text);
}

void BuildScene(engine::Engine& e) {
    engine::GameObject& cameraObject = e.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor({0.12f, 0.13f, 0.18f, 1.0f});

    // Labels are drawn on a canvas in screen pixels (it has no reference size).
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    static const auto font = engine::Font::FromFile(EXAMPLES_FONT);

    for (int i = 0; i < int(std::size(Rows)); ++i) {
        const float y = Top - i * RowHeight;
        Caption(e, canvas.GetTransform(), *font, Rows[i].name, {-2.55f, y, 0});
        Shape(e, "Sprites/square", {(Left + Right) / 2, y, 0}, 0.02f, {1, 1, 1, 0.15f})
            .GetTransform()
            .SetLocalScale({Right - Left, 0.02f, 1});  // the track
        auto& dot = Shape(e, "Sprites/dot", {Left, y, 0}, 0.5f, {0.45f, 0.8f, 1, 1});
        engine::Tweens::Move(dot.GetTransform(), {Right, y, 0}, 1.5f)
            .SetEase(Rows[i].ease)
            .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
    }

    // Beyond positions: a turn that keeps adding up, a pulse, and a colour.
    const float y = Top - std::size(Rows) * RowHeight - 0.35f;
    auto& spinner = Shape(e, "Sprites/square", {-1.6f, y, 0}, 0.5f, {1, 0.75f, 0.3f, 1});
    engine::Tweens::Rotate(spinner.GetTransform(), {0, 0, 90}, 0.8f)
        .SetEase(Ease::InOutSine)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Incremental);
    auto& pulse = Shape(e, "Sprites/dot", {0.0f, y, 0}, 0.6f, {1, 0.45f, 0.5f, 1});
    engine::Tweens::Scale(pulse.GetTransform(), glm::vec3(1.1f), 0.6f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
    auto& tint = Shape(e, "Sprites/square", {1.6f, y, 0}, 0.5f, {0.4f, 1, 0.5f, 1});
    engine::Tweens::Color(tint, {0.5f, 0.4f, 1, 1}, 1.2f)
        .SetEase(Ease::Linear)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
}

}  // namespace

int main(int argc, char** argv) {
    return examples::RunExample(argc, argv, "tween gallery", BuildScene);
}
