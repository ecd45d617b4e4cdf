/*
 * Builds the Bullet sphere for a collider and reports radius changes through ShapeChanged.
 */
#include "engine/physics3d/sphere_collider3d.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"

namespace engine {

void SphereCollider3D::SetRadius(float radius) {
    _radius = std::abs(radius);
    ShapeChanged();
}

void SphereCollider3D::ReadFields(FieldReader& r) {
    ReadCommonFields(r);
    r.Field("radius", _radius);
    if (_radius < 0) r.Fail("radius", "must not be negative");
}

std::unique_ptr<btCollisionShape> SphereCollider3D::CreateShape(const glm::vec3& scale) const {
    // Absolute values keep a mirrored scale from shrinking or negating the result: radius 0.5 at
    // scale (-4, 1, 2) gives 2.
    const glm::vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(_radius * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
