#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/recycled_storage.h"

namespace engine {

class GameObject;
class Transform;

// A transform's children, in recycled storage.
using ChildList = std::vector<Transform*, RecyclingAllocator<Transform*>>;

// Placement of a scene object: local position, rotation and scale relative to its parent.
// World values are derived from the chain of parents; setting one keeps the others. They are
// worked out when first read after a change of this transform or of a parent, and kept until
// the next one, so reading them costs one product per level only once per change.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = q;
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        Touch();
    }

    // Local rotation as Euler angles in degrees (z about the screen axis, then x, then y).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const { return World().position; }
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    // World scale, ignoring any shear a rotated parent may add.
    glm::vec3 LossyScale() const { return World().scale; }

    // World position, rotation and scale together: the very numbers Position(), Rotation()
    // and LossyScale() give. When this transform's own world values are out of date they are
    // worked out from its parent's, which are kept, without this one's matrices, and not kept
    // themselves: for a reader that looks once at each of many children of one parent.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    Pose WorldPose() const;

    // Local-to-world matrix.
    glm::mat4 LocalToWorld() const { return World().localToWorld; }
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // The object's +y axis in world space.
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    Transform* Parent() const { return _parent; }
    // Re-parents; with keepWorld the object stays where it is in the world.
    void SetParent(Transform* parent, bool keepWorld = true);
    const ChildList& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    Transform* Child(size_t index) const { return _children[index]; }
    // Makes room for that many children, so that parenting objects under it during play
    // allocates nothing.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Every change of a placement is stamped with the reading of a clock that only goes
    // forward. A system that looks at placements takes a reading with Tick, which moves the
    // clock on: whatever changes later has a later stamp, so the system can tell next time
    // whether an object has moved since. (Changes only read the clock: setting a placement
    // stays one store more.)
    static uint64_t Tick() { return s_clock++; }
    // The clock's reading at the latest change of any transform: nothing has changed since a
    // Tick that returned at least this.
    static uint64_t LastTouch() { return s_lastTouch; }
    // When this transform or one of its parents last changed (its world placement, its
    // parent, or its local values).
    uint64_t LastChange() const {
        if (!_worldStale) return _world.changedAt;
        // The commonest case, a child of a parent whose world values are kept, without a call.
        if (_parent && !_parent->_worldStale)
            return std::max(_changedAt, _parent->_world.changedAt);
        return ChainChange();
    }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class TweenSystem;
    // The world values, as the chain of parents makes them.
    struct WorldPlacement {
        glm::mat4 localToWorld{1.0f};
        glm::mat4 worldToLocal{1.0f};  // worked out only when asked for
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        uint64_t changedAt = 0;
    };

    void DetachChild(Transform* child);
    void Touch() {
        _changedAt = s_clock;
        s_lastTouch = s_clock;
        MarkWorldStale();
    }
    const WorldPlacement& World() const {
        if (_worldStale) ResolveWorld();
        return _world;
    }
    void ResolveWorld() const;
    // This transform's world values under a parent whose world values are `parent`, the ones
    // ResolveWorld keeps. The position is the parent's matrix times (local position, 1),
    // written out in the order glm's product takes (the last column times 1 is the column), so
    // that it is the same number without a call or a trip of the vector through memory.
    // Inlined by force: a sync of the 2D world reads it for each of thousands of colliders a
    // frame, and an optimising build would otherwise make it a call.
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((always_inline))
#endif
    Pose
    Under(const WorldPlacement& parent) const {
        const glm::mat4& m = parent.localToWorld;
        const glm::vec4 position =
            (m[0] * _localPosition.x + m[1] * _localPosition.y) + (m[2] * _localPosition.z + m[3]);
        return {glm::vec3(position), parent.rotation * _localRotation, parent.scale * _localScale};
    }
    // The latest change up the chain of parents, read without working out world values.
    uint64_t ChainChange() const;
    // A stale transform's children are all stale too (a child is brought up to date only after
    // its parent), so marking stops at one that already is. Marking does not walk the children
    // again either while none of them has been brought up to date since it last did: a group
    // moved every step, whose many children nobody reads in between, costs one store.
    void MarkWorldStale() {
        if (_worldStale) return;
        _worldStale = true;
        _inverseStale = true;
        if (_childrenStale) return;
        for (Transform* c : _children) c->MarkWorldStale();
        _childrenStale = true;
    }

    static inline uint64_t s_clock = 1;
    static inline uint64_t s_lastTouch = 0;

    GameObject* _owner;
    Transform* _parent = nullptr;
    ChildList _children;
    uint64_t _changedAt = 0;  // next to the values, which are written with it
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable bool _worldStale = true;
    mutable bool _inverseStale = true;
    // Every child's world values are out of date (a child brought up to date clears it; one
    // that joins is marked out of date as it joins).
    mutable bool _childrenStale = false;
    // Within the tween system's pass, where its note of the turn due to write this rotation
    // is (one past its place; 0: none). See TweenSystem::DeferTurn.
    uint32_t _pendingTurn = 0;
    mutable WorldPlacement _world;
};

#if defined(__GNUC__) || defined(__clang__)
__attribute__((always_inline))
#endif
inline Transform::Pose
Transform::WorldPose() const {
    if (!_worldStale) return {_world.position, _world.rotation, _world.scale};
    if (!_parent) return {_localPosition, _localRotation, _localScale};
    return Under(_parent->World());
}

}  // namespace engine
