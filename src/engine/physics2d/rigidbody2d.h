#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/component.h"

class b2Body;

namespace engine {

class FieldReader;
class Physics2DWorld;

// Makes its object a moving 2D body; the colliders on the same object are its shapes.
// A dynamic body is moved by the world and bounces off other colliders; a kinematic body
// moves by its velocity, pushes dynamic bodies and passes through the rest. Either can also
// be moved by code: a transform set between steps moves the body there. Contacts are
// reported for every pair in which one side is a rigid body, so a projectile that flies
// through colliders that follow their transforms carries a kinematic Rigidbody2D (or a
// dynamic one with a trigger collider).
class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic };

    ~Rigidbody2D() override;

    BodyType Type() const { return _type; }
    void SetType(BodyType type);
    // Share of the world's gravity; 0 by default (the game is seen from above).
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    glm::vec2 Velocity() const;
    void SetVelocity(const glm::vec2& velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // From the colliders' areas (density 1); 0 while the body is not in the world.
    float Mass() const;

    // Reads "bodyType" ("Dynamic" or "Kinematic"), "gravityScale" and "freezeRotation".
    void ReadFields(FieldReader& r);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    void ApplySettings();

    BodyType _type = BodyType::Dynamic;
    float _gravityScale = 0.0f;
    bool _freezeRotation = false;
    glm::vec2 _velocity{0.0f};  // kept while out of the world
    float _angularVelocity = 0.0f;

    Physics2DWorld* _world = nullptr;
    size_t _index = 0;  // its place in the world's list of bodies
    b2Body* _body = nullptr;
    // The pose last exchanged with the transform: a different transform means code moved it.
    glm::vec2 _syncedPosition{0.0f};
    float _syncedAngle = 0.0f;
};

// Reads a body type from its name in a resource file ("Dynamic" or "Kinematic").
bool ParseEnumName(std::string_view name, Rigidbody2D::BodyType& out);

}  // namespace engine
