#pragma once

#include "engine/input/pointer.h"

namespace engine {

// A component that takes pointer input: it receives the downs that land on its element (or on
// a child element that has no handler of its own) and then every drag and the up of that
// pointer, wherever the pointer goes.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
};

}  // namespace engine
