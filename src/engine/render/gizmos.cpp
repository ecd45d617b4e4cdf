/*
 * Records debug shapes in one process-wide list for a renderer to read back. Each shape copies the
 * colour current when it is drawn, so SetColor affects later shapes alone.
 */
#include "engine/render/gizmos.h"

namespace engine::Gizmos {

namespace {
struct State {
    Color color{1, 1, 1, 1};
    bool enabled = false;
    std::vector<Shape> shapes;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void SetColor(const Color& color) {
    S().color = color;
}
void DrawWireCube(const glm::vec3& center, const glm::vec3& size) {
    S().shapes.push_back({Shape::Kind::WireCube, center, size, S().color});
}
void DrawSphere(const glm::vec3& center, float radius) {
    S().shapes.push_back({Shape::Kind::Sphere, center, glm::vec3(radius), S().color});
}
bool Enabled() {
    return S().enabled;
}
void SetEnabled(bool enabled) {
    S().enabled = enabled;
}
void BeginPass() {
    S().shapes.clear();
    // The colour is reset too, so one pass's last SetColor doesn't tint the next.
    S().color = {1, 1, 1, 1};
}
const std::vector<Shape>& Shapes() {
    return S().shapes;
}

}  // namespace engine::Gizmos
