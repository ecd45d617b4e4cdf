#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// A circle of `radius` (in the object's local units, scaled by the larger of x and y) around
// the offset.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // Reads "radius", "offset", "isTrigger" and "layer".
    void ReadFields(FieldReader& r);

protected:
    void BuildShape(const glm::vec2& scale, ColliderShape& out) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
