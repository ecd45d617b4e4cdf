#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics2d/layers.h"

class b2Body;
class b2Fixture;

namespace engine {

struct ColliderShape;
class FieldReader;
class Physics2DWorld;
class Rigidbody2D;

// A 2D collision shape on a scene object. With a Rigidbody2D on the same object it is part of
// that body; without one it follows its object's transform (position, rotation about z and
// scale, parents included) before every physics step and every query.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    // A trigger reports contacts but nothing bounces off it.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    int Layer() const { return _layer; }
    // Layers outside 0..31 are refused (the layer stays as it was).
    void SetLayer(int layer);
    // The shape's centre in the object's local space.
    const glm::vec2& Offset() const { return _offset; }
    void SetOffset(const glm::vec2& offset);

    // The Rigidbody2D this collider is part of, or nullptr when it follows its transform.
    Rigidbody2D* AttachedRigidbody() const { return _rigidbody; }
    // Whether the collider is in the physics world now (enabled on an active object).
    bool InWorld() const { return _world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Reads "isTrigger", "layer" and "offset".
    void ReadCommonFields(FieldReader& r);
    void MarkShapeDirty();
    // This collider's shape, scaled by the object's world scale.
    virtual void BuildShape(const glm::vec2& scale, ColliderShape& out) const = 0;

private:
    friend class Physics2DWorld;
    bool _isTrigger = false;
    int _layer = Layers::Default;
    glm::vec2 _offset{0.0f};

    // Kept by the physics world while the collider is in it.
    Physics2DWorld* _world = nullptr;
    Rigidbody2D* _rigidbody = nullptr;
    b2Body* _ownBody = nullptr;  // the body of a collider that follows its transform
    b2Fixture* _fixture = nullptr;
    glm::vec2 _builtScale{0.0f};
    std::uint32_t _id = 0;        // registration order, for a stable order of notifications
    size_t _index = 0;            // where it is in the world's list
    std::uint64_t _syncedAt = 0;  // the transform clock when its body last followed it
    bool _shapeDirty = true;
};

}  // namespace engine
