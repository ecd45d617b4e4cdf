#include "game/gameplay/swiper.h"

#include "engine/core/time.h"
#include "game/gameplay/camera_mover.h"

namespace game {

void Swiper::Initialize(CameraMover* cameraMover) {
    _cameraMover = cameraMover;
}

void Swiper::OnPointerDown(const engine::PointerEvent&) {
    if (_cameraMover) _cameraMover->PointerDown();
}

void Swiper::OnDrag(const engine::PointerEvent& event) {
    // A finger that was already down when the game paused must not move the view behind the
    // pause window.
    if (engine::Time::IsPaused()) return;
    if (_cameraMover) _cameraMover->Drag(event.delta);
    Dragged.Invoke();
}

void Swiper::OnPointerUp(const engine::PointerEvent&) {
    if (_cameraMover) _cameraMover->PointerUp();
}

}  // namespace game
