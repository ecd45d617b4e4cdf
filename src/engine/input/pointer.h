#pragma once

#include <glm/glm.hpp>

namespace engine {

// One pointer (a finger or the mouse) going down, dragging or going up. Positions are screen
// pixels from the bottom-left corner; delta is the movement since this pointer's previous drag
// event (or since it went down).
struct PointerEvent {
    int pointerId;
    glm::vec2 position;
    glm::vec2 delta;
};

// Receives pointer events in the order they happened.
class IPointerSink {
public:
    virtual ~IPointerSink() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    virtual void OnPointerDrag(const PointerEvent& event) = 0;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

}  // namespace engine
