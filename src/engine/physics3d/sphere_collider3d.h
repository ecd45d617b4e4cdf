#pragma once

#include "engine/physics3d/collider3d.h"

namespace engine {

// A sphere of `radius` (scaled by the largest axis of the object's world scale).
class SphereCollider3D : public Collider3D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // Reads "radius", "center" and "isTrigger".
    void ReadFields(FieldReader& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
