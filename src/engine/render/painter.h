#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_backend.h"

namespace engine {

// Turns shapes in screen pixels into triangles for the backend, through buffers it keeps, so
// a warm frame allocates nothing.
class Painter {
public:
    explicit Painter(IRenderBackend& backend);

    IRenderBackend& Backend() const { return *_backend; }

    // A textured or plain quad; corners and texture coordinates in the order bottom-left,
    // bottom-right, top-right, top-left.
    void Quad(TextureId texture, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
              const Color& color);
    // A triangle fan around vertex 0 of the vertices given.
    void Fan(TextureId texture, std::span<const Vertex> vertices);
    void Line(glm::vec2 from, glm::vec2 to, float width, const Color& color);
    void Disc(glm::vec2 center, float radius, const Color& color);

    // Scratch space for callers that build their own vertex lists (cleared on every use).
    std::vector<Vertex>& Scratch() {
        _scratch.clear();
        return _scratch;
    }

private:
    IRenderBackend* _backend;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<Vertex> _scratch;
};

}  // namespace engine
