/*
 * Builds a Box2D circle from the collider's radius and offset, scaled by its object.
 */
#include "engine/physics2d/circle_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"

namespace engine {

namespace {
constexpr float MinRadius = 0.005f;
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = std::abs(radius);
    MarkShapeDirty();
}

void CircleCollider2D::ReadFields(FieldReader& r) {
    ReadCommonFields(r);
    r.Field("radius", _radius);
    if (_radius < 0) r.Fail("radius", "must not be negative");
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def,
                                           const glm::vec2& scale) const {
    const glm::vec2 center = Offset() * scale;
    b2CircleShape shape;
    // A circle cannot become an ellipse, so one factor scales it: radius 0.5 at scale (2, -3)
    // gives 1.5.
    shape.m_radius = std::max(MinRadius, _radius * std::max(std::abs(scale.x), std::abs(scale.y)));
    shape.m_p.Set(center.x, center.y);
    // CreateFixture clones the shape, so the pointer to a local need not outlive this call.
    def.shape = &shape;
    return body.CreateFixture(&def);
}

}  // namespace engine
