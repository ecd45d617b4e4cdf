#include "game/gameplay/swiper.h"

#include "game/gameplay/camera_mover.h"

namespace game {

void Swiper::OnPointerDown(const engine::PointerEvent&) {
    if (_cameraMover) _cameraMover->PointerDown();
}

void Swiper::OnDrag(const engine::PointerEvent& event) {
    if (_cameraMover) _cameraMover->Drag(event.delta);
    Dragged.Invoke();
}

void Swiper::OnPointerUp(const engine::PointerEvent&) {
    if (_cameraMover) _cameraMover->PointerUp();
}

}  // namespace game
