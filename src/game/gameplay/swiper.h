#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/pointer_handler.h"

namespace game {

class CameraMover;

// The full-screen surface behind every window that takes the player's drags: a finger down
// slows the camera's drift, each drag moves the camera, and lifting the finger restores the
// drift.
class Swiper : public engine::Component, public engine::IPointerHandler {
public:
    void Initialize(CameraMover* cameraMover);
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    // Raised on every drag (the tutorial hint listens for the first one).
    engine::Signal<> Dragged;

private:
    engine::Handle<CameraMover> _cameraMover;
};

}  // namespace game
