/*
 * Holds a rectangle's size and turns it into a Box2D polygon, scaled and offset, when the physics
 * world asks for the shape.
 */
#include "engine/physics2d/box_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/physics2d/collider_shape.h"

namespace engine {

namespace {
// Box2D needs polygons a little larger than its linear slop.
constexpr float MinHalfExtent = 0.005f;
}  // namespace

void BoxCollider2D::SetSize(const glm::vec2& size) {
    _size = glm::abs(size);
    MarkShapeDirty();
}

void BoxCollider2D::ReadFields(FieldReader& r) {
    ReadCommonFields(r);
    r.Field("size", _size);
    if (_size.x < 0 || _size.y < 0) r.Fail("size", "must not be negative");
}

// Size (2, 1), offset (0.5, 0) and scale (-3, 1) give half extents 1.5... doubled by the size to 3
// and 0.5, centred at (-1.5, 0): a negative scale mirrors the offset but never the extents.
void BoxCollider2D::BuildShape(const glm::vec2& scale, ColliderShape& out) const {
    const float hx = std::max(MinHalfExtent, 0.5f * _size.x * std::abs(scale.x));
    const float hy = std::max(MinHalfExtent, 0.5f * _size.y * std::abs(scale.y));
    const glm::vec2 center = Offset() * scale;
    out.isCircle = false;
    out.polygon.SetAsBox(hx, hy, b2Vec2(center.x, center.y), 0.0f);
}

}  // namespace engine
