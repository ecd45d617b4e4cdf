#pragma once

#include <glm/glm.hpp>

namespace engine {

// A rectangle in an element's own units: its lower-left corner and its size.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// 2D affine transforms as 3x3 matrices: translation, rotation about the screen axis, scale.
glm::mat3 UiTrs(glm::vec2 translation, float degrees, glm::vec2 scale);
inline glm::vec2 UiApply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}
// False for a matrix that squashes the plane (an element scaled to zero).
bool UiInvertible(const glm::mat3& m);

}  // namespace engine
