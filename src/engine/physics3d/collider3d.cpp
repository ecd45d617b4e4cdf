/*
 * Ties a 3D collider to the Physics3DWorld: enabling registers it, disabling or destroying removes
 * it, and a changed setting makes the world rebuild the object's bodies. Outside the world a
 * change is only stored, and the shape is built from it when the collider is added.
 */
#include "engine/physics3d/collider3d.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/physics3d/physics3d_world.h"

namespace engine {

Collider3D::~Collider3D() {
    if (_world) _world->Remove(*this);
}

void Collider3D::SetTrigger(bool trigger) {
    // A rebuild replaces all the object's bodies, so an unchanged flag skips it.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider3D::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider3D::AttachedRigidbody() const {
    return _world ? _world->RigidbodyOf(*this) : nullptr;
}

void Collider3D::OnEnable() {
    if (auto* world = GetGameObject().GetEngine().GetSystem<Physics3DWorld>()) world->Add(*this);
}

void Collider3D::OnDisable() {
    if (_world) _world->Remove(*this);
}

void Collider3D::ShapeChanged() {
    if (_world) _world->Rebuild(*this);
}

void Collider3D::ReadCommonFields(FieldReader& r) {
    r.Field("isTrigger", _isTrigger);
    r.Field("center", _center);
}

}  // namespace engine
