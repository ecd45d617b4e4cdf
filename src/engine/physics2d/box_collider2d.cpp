/*
 * Builds a Box2D rectangle from the collider's size and offset, scaled by its object.
 */
#include "engine/physics2d/box_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"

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

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def,
                                        const glm::vec2& scale) const {
    // Size 2 at scale -3 gives a half extent of 3; a zero side gives MinHalfExtent.
    const float hx = std::max(MinHalfExtent, 0.5f * _size.x * std::abs(scale.x));
    const float hy = std::max(MinHalfExtent, 0.5f * _size.y * std::abs(scale.y));
    // The offset keeps the scale's sign, so a mirrored object mirrors its box's centre too.
    const glm::vec2 center = Offset() * scale;
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), 0.0f);
    // Box2D copies the shape in CreateFixture, so a local one is enough.
    def.shape = &shape;
    return body.CreateFixture(&def);
}

}  // namespace engine
