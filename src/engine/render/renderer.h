#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/component.h"

namespace engine {

class Painter;
class Camera;

// A component drawn in the world (sprites, particles). Renderers are drawn by sorting order,
// lower first; equal orders keep the order in which they were enabled.
class Renderer : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void OnEnable() override;
    void OnDisable() override;

    // Draws itself as seen by `camera`.
    virtual void Draw(Painter& painter, const Camera& camera) = 0;

protected:
    int _sortingOrder = 0;

private:
    friend class RenderSystem;
    uint64_t _sequence = 0;  // when it was enabled, to keep equal orders stable
    size_t _index = 0;       // where it is in the render system's list
};

}  // namespace engine
