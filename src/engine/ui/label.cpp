/*
 * Draws text as one textured quad, keeping the rendered texture between frames. Setters and
 * ReadFields only mark the label dirty; DrawGraphic compares that flag and the last rendered pixel
 * size, wrap width and font with the current ones, and renders again on a difference. The texture
 * belongs to one backend generation, so both drawing and releasing check the generation before
 * they use the handle.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

struct AlignmentName {
    const char* name;
    Label::Alignment value;
};
constexpr AlignmentName AlignmentNames[] = {
    {"TopLeft", Label::Alignment::TopLeft},         {"Top", Label::Alignment::Top},
    {"TopRight", Label::Alignment::TopRight},       {"Left", Label::Alignment::Left},
    {"Center", Label::Alignment::Center},           {"Right", Label::Alignment::Right},
    {"BottomLeft", Label::Alignment::BottomLeft},   {"Bottom", Label::Alignment::Bottom},
    {"BottomRight", Label::Alignment::BottomRight},
};

}  // namespace

void Label::SetText(std::string_view text) {
    // Setting the same text again is free, so callers may do it every frame without a new render.
    if (text == _text) return;
    _text.assign(text.data(), text.size());  // reuses the string's storage when it fits
    _dirty = true;
}

void Label::SetFont(const Font* font) {
    if (font == _font) return;
    _font = font;
    _dirty = true;
}

// The match is exact, including case; on an unknown name `out` keeps its value and the result is
// false.
bool ParseEnumName(std::string_view name, Label::Alignment& out) {
    for (const AlignmentName& a : AlignmentNames)
        if (name == a.name) {
            out = a.value;
            return true;
        }
    return false;
}

void Label::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    _dirty = true;
}

void Label::ReadFields(FieldReader& reader) {
    reader.Field("text", _text);
    reader.Field("font", _font);
    reader.Field("fontSize", _fontSize);
    reader.Field("color", _color);
    reader.Field("raycastTarget", _raycastTarget);
    reader.Field("alignment", _alignment);
    if (_fontSize <= 0) reader.Fail("fontSize", "must be greater than 0");
    // The reader writes the fields directly, past the setters, so the flag is set by hand.
    _dirty = true;
}

void Label::DrawGraphic(UiDrawContext& context, const UiRect& rect, const glm::mat3& toScreen) {
    IRenderBackend& backend = context.painter.Backend();
    if (_generation != context.render.BackendGeneration()) {
        // The textures of an earlier backend are gone with it.
        _rendered = {};
        // ReleaseTexture compares this number too, to tell whether the handle still belongs to the
        // live backend.
        _generation = context.render.BackendGeneration();
        _dirty = true;
    }
    // The fallback is looked up at each draw, so a changed default font shows up as a difference
    // from _renderedFont.
    const Font* font = _font ? _font : context.render.DefaultFont();
    // Size 48 at canvas scale 0.5 renders at 24 pixels; the lower bound of 1 keeps tiny scales
    // from asking for size 0.
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(_fontSize * context.canvasScale)));
    // A rectangle too narrow for one letter (a label laid out as a point) does not wrap at all.
    const int width = static_cast<int>(std::lround(rect.size.x * context.canvasScale));
    // With 24-pixel text, a width of 200 wraps at 200, while a width of 10 gives 0, which means no
    // wrapping.
    const int wrap = width >= pixelSize ? width : 0;
    if (_dirty || pixelSize != _renderedPixelSize || wrap != _renderedWrap ||
        font != _renderedFont) {
        _dirty = false;
        _renderedPixelSize = pixelSize;
        _renderedWrap = wrap;
        _renderedFont = font;
        if (_text.empty() || !font) {
            ReleaseTexture();
        } else {
            // Alignment values run row by row, so the remainder by 3 is the horizontal part: 0
            // left, 1 centre, 2 right.
            _rendered =
                backend.RenderText({font, pixelSize, _text, wrap, static_cast<int>(_alignment) % 3},
                                   _rendered.texture);
        }
    }
    const Color color = DrawColor();
    if (!_rendered.texture || color.a <= 0.0f) return;

    // The texture is drawn at its own pixel size, placed by the alignment inside the rectangle.
    const glm::vec2 size = glm::vec2(_rendered.size) / context.canvasScale;
    // Relies on the declaration order of the enum: BottomLeft is 6, giving column 0 and row 2.
    // Reordering the values would break this and the remainder passed to RenderText.
    const int a = static_cast<int>(_alignment);
    const int column = a % 3, row = a / 3;  // row 0 is the top
    glm::vec2 lo;
    lo.x = column == 0   ? rect.min.x
           : column == 1 ? rect.Center().x - size.x * 0.5f
                         : rect.Max().x - size.x;
    // Y grows upwards, so the top row starts one text height below the upper edge.
    lo.y = row == 0   ? rect.Max().y - size.y
           : row == 1 ? rect.Center().y - size.y * 0.5f
                      : rect.min.y;
    const glm::vec2 hi = lo + size;
    const glm::vec2 corners[4] = {UiApply(toScreen, lo), UiApply(toScreen, {hi.x, lo.y}),
                                  UiApply(toScreen, hi), UiApply(toScreen, {lo.x, hi.y})};
    // The lower corners take v = 1 and the upper ones v = 0, because the texture's first row is
    // the top of the text.
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    context.painter.Quad(_rendered.texture, corners, uv, color);
}

void Label::ReleaseTexture() {
    if (!_rendered.texture) return;
    RenderSystem* render = GetGameObject().GetEngine().GetSystem<RenderSystem>();
    // A handle from an earlier backend generation must not be given to the current backend; it is
    // just forgotten below.
    if (render && render->Backend() && render->BackendGeneration() == _generation)
        render->Backend()->ReleaseTexture(_rendered.texture);
    _rendered = {};
}

void Label::OnDestroy() {
    ReleaseTexture();
}

}  // namespace engine
