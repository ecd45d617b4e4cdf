#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// Brings an angle into 0 up to 360: -90 gives 270 and 725 gives 5. Values a hair below 360 become
// 0, so rounding noise around zero does not flip between 0 and 360.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9999f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // A turn about the screen axis alone, the commonest: turns of +0 about x and y are the
    // identity to the bit, and so is their product, which is then left to the last product.
    if (r.x == 0.0f && r.y == 0.0f && !std::signbit(r.x) && !std::signbit(r.y))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f) * qz;
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    // Rolled about z first, then pitched about x, then turned about y.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp above matters here: rounding can push the sine slightly past 1, and asin would
    // return NaN.
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart, so z is set to 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = EulerToQuat(degrees);
    Touch();
}

void Transform::ResolveWorld() const {
    // Each value is the same product, in the same order, as walking the parents on every read
    // gave, so a cached value is the very number that walk would give.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                            glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    if (_parent) {
        // Under() gives the same numbers; glm's own product is left here, where an optimising
        // build makes it four products of columns at once.
        const WorldPlacement& p = _parent->World();
        _world.localToWorld = p.localToWorld * local;
        _world.position = glm::vec3(p.localToWorld * glm::vec4(_localPosition, 1.0f));
        _world.rotation = p.rotation * _localRotation;
        _world.scale = p.scale * _localScale;
        _world.changedAt = std::max(p.changedAt, _changedAt);
    } else {
        _world.localToWorld = local;
        _world.position = _localPosition;
        _world.rotation = _localRotation;
        _world.scale = _localScale;
        _world.changedAt = _changedAt;
    }
    _worldStale = false;
    if (_parent) _parent->_childrenStale = false;
}

uint64_t Transform::ChainChange() const {
    uint64_t latest = _changedAt;
    for (const Transform* p = _parent; p; p = p->_parent) {
        if (!p->_worldStale) return std::max(latest, p->_world.changedAt);
        latest = std::max(latest, p->_changedAt);
    }
    return latest;
}

glm::mat4 Transform::WorldToLocal() const {
    const WorldPlacement& w = World();
    if (_inverseStale) {
        _world.worldToLocal = glm::inverse(w.localToWorld);
        _inverseStale = false;
    }
    return _world.worldToLocal;
}

void Transform::SetPosition(const glm::vec3& world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = _parent ? glm::inverse(_parent->Rotation()) * world : world;
    Touch();
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    SKYLOCK_ASSERT(_owner->GetEngine().OnMainThread(),
                   "an object is re-parented from another thread than the engine's");
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = _owner->ActiveInHierarchy();
    if (_parent) _parent->DetachChild(this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    Touch();
    _owner->UpdateActiveInHierarchy();
    // What is moved under an object being destroyed goes with it.
    if (_parent && _parent->_owner->IsDestroyPending() && !_owner->IsDestroyPending())
        _owner->GetEngine().Destroy(*_owner);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f,
                                ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                                ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        Touch();
    }
    // Moved in or out of an inactive parent: its components hear it as from SetActive.
    if (_owner->_live && wasActive != _owner->ActiveInHierarchy())
        _owner->GetEngine().PropagateActive(*_owner, !wasActive);
}

void Transform::DetachChild(Transform* child) {
    [[maybe_unused]] const size_t erased = std::erase(_children, child);
    SKYLOCK_ASSERT(erased == 1, "a child was not listed exactly once under its parent");
}

// Looks at direct children only and returns the first match, or null.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->GetGameObject().Name() == childName) return c;
    return nullptr;
}

// Starts at the parent, so a transform is not its own child; SetParent therefore tests for that
// case separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = _parent; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace engine
