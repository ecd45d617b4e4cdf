#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/color.h"

namespace engine {

// Debug shapes drawn over the game when the debug view is on. Components draw from their
// OnDrawGizmos hook; the shapes of one pass are kept until the next pass.
namespace Gizmos {

struct Shape {
    enum class Kind { WireCube, Sphere } kind;
    glm::vec3 center;
    glm::vec3 size;  // a cube's size; a sphere's radius in x
    Color color;
};

void SetColor(const Color& color);
void DrawWireCube(const glm::vec3& center, const glm::vec3& size);
void DrawSphere(const glm::vec3& center, float radius);

// Whether the debug view is on (off by default).
bool Enabled();
void SetEnabled(bool enabled);
// Starts a pass: forgets the previous pass's shapes.
void BeginPass();
const std::vector<Shape>& Shapes();

}  // namespace Gizmos
}  // namespace engine
