/*
 * Spins an object with one endless tween; the linear easing keeps the speed even from one turn to
 * the next.
 */
#include "game/gameplay/rotator.h"

#include "engine/tween/tweens.h"

namespace game {

namespace Tweens = engine::Tweens;

void Rotator::Start() {
    Tweens::Rotate(GetTransform(), {0.0f, 0.0f, 360.0f}, _duration, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Incremental);
}

void Rotator::StopRotate() {
    Tweens::KillAll(GetTransform());
}

}  // namespace game
