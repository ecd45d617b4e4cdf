/*
 * Maps a canvas's reference pixels to the screen and keeps the canvas listed with the UiSystem
 * while it is enabled.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

glm::vec2 Canvas::Screen() const {
    auto* render = GetGameObject().GetEngine().GetSystem<RenderSystem>();
    const glm::ivec2 s = render ? render->ScreenSize() : glm::ivec2(0);
    // At least one pixel a side, so ScaleFactor stays above zero and RootRect can divide by it
    // even without a render system.
    return {std::max(s.x, 1), std::max(s.y, 1)};
}

float Canvas::ScaleFactor() const {
    if (_referenceSize.x <= 0.0f || _referenceSize.y <= 0.0f) return 1.0f;
    const glm::vec2 s = Screen();
    // A 1920x1080 reference on a 1280x960 screen gives min(0.667, 0.889) = 0.667, and RootRect is
    // then 1920x1440.
    return std::min(s.x / _referenceSize.x, s.y / _referenceSize.y);
}

UiRect Canvas::RootRect() const {
    return {glm::vec2(0.0f), Screen() / ScaleFactor()};
}

glm::mat3 Canvas::RootToScreen() const {
    const float k = ScaleFactor();
    return UiTrs({0, 0}, 0.0f, {k, k});
}

void Canvas::ReadFields(FieldReader& reader) {
    reader.Field("referenceSize", _referenceSize);
    reader.Field("sortingOrder", _sortingOrder);
}

void Canvas::OnEnable() {
    if (auto* ui = GetGameObject().GetEngine().GetSystem<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetGameObject().GetEngine().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
