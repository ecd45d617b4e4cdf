#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"

class btCollisionShape;

namespace engine {

class FieldReader;
class Physics3DWorld;
class Rigidbody;
struct Body3D;

// A 3D collision shape on a scene object. With a Rigidbody on the same object it is part of
// that body; without one it follows its object's transform before every physics step.
// A trigger has no contact response: it tells the components of both objects when another
// collider enters and leaves it (Component::OnTriggerEnter / OnTriggerExit).
class Collider3D : public Component {
public:
    ~Collider3D() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // The shape's centre in the object's local space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The Rigidbody this collider is part of, or nullptr when it follows its transform.
    Rigidbody* AttachedRigidbody() const;
    bool InWorld() const { return _world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Reads "isTrigger" and "center".
    void ReadCommonFields(FieldReader& r);
    // Rebuilds the shape in the world (after a change of size).
    void ShapeChanged();
    // The shape, scaled by the object's world scale, centred on the object's origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;

private:
    friend class Physics3DWorld;
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};

    Physics3DWorld* _world = nullptr;
    Body3D* _body = nullptr;  // the Bullet body this collider is a part of
    int _child = 0;           // its index among that body's shapes
    glm::vec3 _builtScale{0.0f};
    std::uint32_t _id = 0;  // registration order, for a stable order of notifications
};

}  // namespace engine
