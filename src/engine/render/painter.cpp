/*
 * Builds indexed triangles for quads, fans, lines and discs and hands them to the backend at once,
 * with no batching between calls. The member buffers are refilled by each shape, so their contents
 * matter just until DrawGeometry returns.
 */
#include "engine/render/painter.h"

#include <cmath>

namespace engine {

Painter::Painter(IRenderBackend& backend) : _backend(&backend) {
    _vertices.reserve(256);
    _indices.reserve(768);
    _scratch.reserve(64);
}

void Painter::Quad(TextureId texture, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                   const Color& color) {
    _vertices.clear();
    _indices.clear();
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], uv[i], color});
    for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(i);
    _backend->DrawGeometry(texture, _vertices, _indices);
}

void Painter::Fan(TextureId texture, std::span<const Vertex> vertices) {
    if (vertices.size() < 3) return;
    _indices.clear();
    // Five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        _indices.push_back(0);
        _indices.push_back(i);
        _indices.push_back(i + 1);
    }
    _backend->DrawGeometry(texture, vertices, _indices);
}

void Painter::Line(glm::vec2 from, glm::vec2 to, float width, const Color& color) {
    const glm::vec2 d = to - from;
    const float length = glm::length(d);
    // Coincident ends have no direction, and the division below would be by zero.
    if (length <= 0) return;
    // The normal is half the width long: from (0,0) to (10,0) at width 2 it is (0,1), giving
    // corners (0,-1), (10,-1), (10,1) and (0,1).
    const glm::vec2 n = glm::vec2(-d.y, d.x) / length * (width * 0.5f);
    const glm::vec2 corners[4] = {from - n, to - n, to + n, from + n};
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Quad(TextureId{}, corners, uv, color);
}

void Painter::Disc(glm::vec2 center, float radius, const Color& color) {
    constexpr int Segments = 32;
    _vertices.clear();
    _vertices.push_back({center, {0.5f, 0.5f}, color});
    // The rim has 33 points, the last repeating the first angle, so the final triangle 0-32-33
    // closes the disc without wrapping an index.
    for (int i = 0; i <= Segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / Segments;
        _vertices.push_back({center + radius * glm::vec2(std::cos(a), std::sin(a)), {0, 0}, color});
    }
    _indices.clear();
    for (int i = 1; i <= Segments; ++i) {
        _indices.push_back(0);
        _indices.push_back(i);
        _indices.push_back(i + 1);
    }
    _backend->DrawGeometry(TextureId{}, _vertices, _indices);
}

}  // namespace engine
