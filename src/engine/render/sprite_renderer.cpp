/*
 * Places a sprite in the world and hands it to the painter as a textured quad. World bounds and
 * drawing start from the same four corners, half the sprite's size either side of the object's
 * origin, moved by the local-to-world matrix. Draw filters out what cannot show; DrawWorldSprite
 * then does the projection, the culling and the texture request.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace engine {

Bounds SpriteRenderer::SpriteBounds() const {
    if (!_sprite) return {};
    return {glm::vec3(0.0f), glm::vec3(_sprite->Size(), 0.0f)};
}

Bounds SpriteRenderer::WorldBounds() const {
    const glm::mat4 m = GetTransform().LocalToWorld();
    if (!_sprite) return {glm::vec3(m[3]), glm::vec3(0.0f)};
    const glm::vec2 h = _sprite->Size() * 0.5f;
    // Starting from inverted infinities lets the first corner set both ends. A 2 x 1 sprite
    // rotated by 90 degrees in its plane gives a box of 1 x 2.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (glm::vec2 c :
         {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y)}) {
        const glm::vec3 w = glm::vec3(m * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void SpriteRenderer::ReadFields(FieldReader& reader) {
    reader.Field("sprite", _sprite);
    reader.Field("color", _color);
    reader.Field("sortingOrder", _sortingOrder);
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) {
    if (!_sprite || _color.a <= 0.0f) return;
    DrawWorldSprite(painter, camera, *_sprite, GetTransform().LocalToWorld(), _color);
}

void DrawWorldSprite(Painter& painter, const Camera& camera, const Sprite& sprite,
                     const glm::mat4& localToWorld, const Color& color) {
    const glm::vec2 h = sprite.Size() * 0.5f;
    const glm::vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = glm::vec2(
            camera.WorldToScreenPoint(glm::vec3(localToWorld * glm::vec4(local[i], 0.0f, 1.0f))));
    // The longer of the two edges that meet at corner 0, in screen pixels. It goes to
    // SpriteTexture below, and a sprite shrunk to almost nothing stops here.
    const float across =
        std::max(glm::length(corners[1] - corners[0]), glm::length(corners[3] - corners[0]));
    if (across < 0.01f) return;
    // A sprite wholly off screen costs no texture work.
    const glm::vec2 screen = glm::vec2(painter.Backend().ScreenSize());
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    if (hi.x < 0 || hi.y < 0 || lo.x > screen.x || lo.y > screen.y) return;
    // In the order of the corners, which start at the local lower left: v = 0 falls on the
    // sprite's upper edge.
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    painter.Quad(painter.Backend().SpriteTexture(sprite, across), corners, uv, color);
}

}  // namespace engine
