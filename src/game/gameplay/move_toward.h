#pragma once

#include <glm/glm.hpp>

namespace game {

// `from` moved in a straight line toward `to` by at most `maxStep`; exactly `to` when it is
// that close (or already there).
inline glm::vec3 MoveToward(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float distance = glm::length(d);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + d / distance * maxStep;
}

}  // namespace game
