/*
 * Holds a circle's radius and turns it into a Box2D circle, scaled and offset, when the physics
 * world asks for the shape.
 */
#include "engine/physics2d/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/physics2d/collider_shape.h"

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

// A circle cannot become an ellipse, so radius 0.5 at scale (2, -3) becomes 1.5, while the offset
// is scaled on each axis.
void CircleCollider2D::BuildShape(const glm::vec2& scale, ColliderShape& out) const {
    const glm::vec2 center = Offset() * scale;
    out.isCircle = true;
    out.circle.m_radius =
        std::max(MinRadius, _radius * std::max(std::abs(scale.x), std::abs(scale.y)));
    out.circle.m_p.Set(center.x, center.y);
}

}  // namespace engine
