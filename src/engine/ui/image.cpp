/*
 * Draws a sprite or plain colour in an element's rectangle, whole or cut down to a fill amount.
 * Fields and setter both clamp the amount to 0..1, and drawing relies on that range. DrawGraphic
 * skips what would be invisible, then sends a partial radial fill to DrawRadial as a triangle fan
 * and everything else to the painter as one quad.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/field_reader.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN would survive clamping and blank the image at random.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// An unknown name returns false and leaves `out` as it was; case matters.
bool ParseEnumName(std::string_view name, Image::FillMethod& out) {
    using Method = Image::FillMethod;
    const std::pair<std::string_view, Method> names[] = {{"", Method::None},
                                                         {"None", Method::None},
                                                         {"Horizontal", Method::Horizontal},
                                                         {"Vertical", Method::Vertical},
                                                         {"Radial", Method::Radial}};
    for (const auto& [text, method] : names)
        if (name == text) {
            out = method;
            return true;
        }
    return false;
}

void Image::ReadFields(FieldReader& reader) {
    reader.Field("sprite", _sprite);
    reader.Field("color", _color);
    reader.Field("raycastTarget", _raycastTarget);
    reader.Field("fillMethod", _fillMethod);
    reader.Field("fillOrigin", _fillOrigin);
    // Radial fills start from one of four edges, linear ones from one of two ends, so fillMethod
    // must be read before this check.
    const int origins = _fillMethod == FillMethod::Radial ? 4 : 2;
    if (_fillOrigin < 0 || _fillOrigin >= origins)
        reader.Fail("fillOrigin", "is out of range for the fill method");
    reader.Field("fillClockwise", _fillClockwise);
    reader.Field("fillAmount", _fillAmount);
    // The reader stored the raw number; passing it through the setter applies the clamp and the
    // NaN rule.
    SetFillAmount(_fillAmount);
}

void Image::DrawGraphic(UiDrawContext& context, const UiRect& rect, const glm::mat3& toScreen) {
    const Color color = DrawColor();
    if (color.a <= 0.0f) return;
    float fill = _fillMethod == FillMethod::None ? 1.0f : _fillAmount;
    if (fill <= 0.0f) return;
    TextureId texture;
    if (_sprite) {
        // The rectangle's diagonal in screen pixels, so the texture is requested for the size
        // actually drawn, canvas scale included.
        const float across =
            glm::length(UiApply(toScreen, rect.Max()) - UiApply(toScreen, rect.min));
        texture = context.painter.Backend().SpriteTexture(*_sprite, across);
    }
    // A full radial fill covers the whole rectangle, so it takes the quad path below.
    if (_fillMethod == FillMethod::Radial && fill < 1.0f) {
        DrawRadial(context, texture, rect, toScreen, color);
        return;
    }
    // Linear fills keep a part of the rectangle and the same part of the picture.
    glm::vec2 lo(0.0f), hi(1.0f);  // fractions of the rectangle, from the bottom-left
    if (_fillMethod == FillMethod::Horizontal) {
        if (_fillOrigin == 0)
            hi.x = fill;
        else
            lo.x = 1.0f - fill;
    } else if (_fillMethod == FillMethod::Vertical) {
        if (_fillOrigin == 0)
            hi.y = fill;
        else
            lo.y = 1.0f - fill;
    }
    // Horizontal from origin 1 at 0.25 gives lo.x = 0.75: the right quarter, with u from 0.75 to
    // 1. Rectangle fractions grow upward while v grows downward, hence the flip.
    const glm::vec2 f[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    glm::vec2 corners[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = UiApply(toScreen, rect.min + f[i] * rect.size);
        uv[i] = {f[i].x, 1.0f - f[i].y};
    }
    context.painter.Quad(texture, corners, uv, color);
}

void Image::DrawRadial(UiDrawContext& context, TextureId texture, const UiRect& rect,
                       const glm::mat3& toScreen, const Color& color) {
    // Work on the square [-1, 1]^2 where the rectangle's corners lie 45 degrees either side of
    // each edge's middle; between corners the edge is straight, so one triangle per stretch.
    static constexpr glm::vec2 Starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const glm::vec2 start = Starts[_fillOrigin & 3];
    const float sweep = _fillAmount * 360.0f;
    const float sign = _fillClockwise ? -1.0f : 1.0f;
    auto pointAt = [&](float degrees) {
        const float a = glm::radians(degrees) * sign;
        const glm::vec2 d{start.x * std::cos(a) - start.y * std::sin(a),
                          start.x * std::sin(a) + start.y * std::cos(a)};
        // Dividing by the larger component pushes the direction out to the square's edge: 45
        // degrees from (0, -1) lands exactly on a corner.
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    auto vertex = [&](glm::vec2 square) {
        const glm::vec2 f = (square + 1.0f) * 0.5f;  // fraction of the rectangle
        return Vertex{UiApply(toScreen, rect.min + f * rect.size), {f.x, 1.0f - f.y}, color};
    };
    std::vector<Vertex>& fan = context.painter.Scratch();
    fan.push_back(vertex({0, 0}));
    fan.push_back(vertex(pointAt(0)));
    // The strict comparison avoids repeating a corner the sweep ends on. At 0.5 the sweep is 180,
    // so the rim points are 0, 45, 135 and 180: three triangles around the centre.
    for (float corner = 45.0f; corner < sweep; corner += 90.0f)
        fan.push_back(vertex(pointAt(corner)));
    fan.push_back(vertex(pointAt(sweep)));
    context.painter.Fan(texture, fan);
}

}  // namespace engine
