#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// A rectangle of `size` (in the object's local units) centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    const glm::vec2& Size() const { return _size; }
    // Sizes are kept positive; a zero side becomes the smallest size the world can use.
    void SetSize(const glm::vec2& size);

    // Reads "size", "offset", "isTrigger" and "layer".
    void ReadFields(FieldReader& r);

protected:
    void BuildShape(const glm::vec2& scale, ColliderShape& out) const override;

private:
    glm::vec2 _size{1.0f};
};

}  // namespace engine
