/*
 * Keeps a collider's common settings and its membership of the physics world, which it joins when
 * enabled and leaves when disabled or destroyed.
 */
#include "engine/physics2d/collider2d.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/physics2d/physics2d_world.h"

namespace engine {

// The world holds plain pointers to its colliders, so one still registered must be taken out
// before it dies.
Collider2D::~Collider2D() {
    if (_world) _world->Remove(*this);
}

void Collider2D::MarkShapeDirty() {
    _shapeDirty = true;
    if (_world) _world->ColliderChanged();
}

// The trigger flag is built into the Box2D fixture, so changing it needs a rebuild; the layer is
// read at query time and does not.
void Collider2D::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    MarkShapeDirty();
}

void Collider2D::SetLayer(int layer) {
    if (layer >= 0 && layer < Layers::Count) _layer = layer;
}

void Collider2D::SetOffset(const glm::vec2& offset) {
    _offset = offset;
    MarkShapeDirty();
}

void Collider2D::OnEnable() {
    if (auto* world = GetGameObject().GetEngine().GetSystem<Physics2DWorld>()) world->Add(*this);
}

void Collider2D::OnDisable() {
    if (_world) _world->Remove(*this);
}

void Collider2D::ReadCommonFields(FieldReader& r) {
    r.Field("isTrigger", _isTrigger);
    r.Field("layer", _layer);
    if (_layer < 0 || _layer >= Layers::Count) r.Fail("layer", "must be a layer from 0 to 31");
    r.Field("offset", _offset);
}

}  // namespace engine
