/*
 * Turns a box's size and the object's scale into a Bullet box shape.
 */
#include "engine/physics3d/box_collider3d.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/field_reader.h"

namespace engine {

void BoxCollider3D::SetSize(const glm::vec3& size) {
    // Code may pass a negative size, which is mirrored; ReadFields rejects one.
    _size = glm::abs(size);
    ShapeChanged();
}

void BoxCollider3D::ReadFields(FieldReader& r) {
    ReadCommonFields(r);
    r.Field("size", _size);
    if (glm::any(glm::lessThan(_size, glm::vec3(0.0f)))) r.Fail("size", "must not be negative");
}

std::unique_ptr<btCollisionShape> BoxCollider3D::CreateShape(const glm::vec3& scale) const {
    // Bullet takes half extents: size 1 at scale 2 gives 1. The minimum keeps a flat box from
    // having zero thickness.
    const glm::vec3 h = glm::max(0.5f * _size * glm::abs(scale), glm::vec3(0.001f));
    auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    // Bullet's default margin would round small boxes off; keep it inside the box.
    box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
    return box;
}

}  // namespace engine
