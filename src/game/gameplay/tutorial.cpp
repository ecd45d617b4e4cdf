/*
 * Animates the hint's pointer: BeginPlay slides it into place and starts the pulse only when the
 * slide completes. Initialize must run before Deactivate for the fade to have a renderer.
 */
#include "game/gameplay/tutorial.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace game {

namespace Tweens = engine::Tweens;

void Tutorial::Initialize() {
    _spriteRenderer = _pointer->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
}

void Tutorial::BeginPlay() {
    Tweens::Move(*_pointer, {0.0f, -3.1f, 0.0f}, 0.5f).OnComplete([this] {
        Tweens::Scale(*_pointer, glm::vec3(PulseScale), 0.3f)
            .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::OutCirc);
    });
}

void Tutorial::Deactivate() {
    IsActive = false;
    // The pulse loops without end, so it has to be killed explicitly.
    Tweens::KillAll(*_pointer);
    if (_spriteRenderer) Tweens::Fade(*_spriteRenderer, 0.0f, 0.5f);
}

}  // namespace game
