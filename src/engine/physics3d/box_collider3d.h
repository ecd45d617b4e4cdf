#pragma once

#include "engine/physics3d/collider3d.h"

namespace engine {

// A box of `size` in the object's local units.
class BoxCollider3D : public Collider3D {
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    // Reads "size", "center" and "isTrigger".
    void ReadFields(FieldReader& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
