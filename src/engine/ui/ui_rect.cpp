#include "engine/ui/ui_rect.h"

#include <cmath>

namespace engine {

glm::mat3 UiTrs(glm::vec2 translation, float degrees, glm::vec2 scale) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    // Columns: the scaled, rotated x and y axes, then the translation.
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0.0f),
                     glm::vec3(-s * scale.y, c * scale.y, 0.0f), glm::vec3(translation, 1.0f));
}

bool UiInvertible(const glm::mat3& m) {
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return std::fabs(det) > 1e-8f;
}

}  // namespace engine
