/*
 * Animates the crosshair through two sets of tweens: scale on the transform, alpha and colour on
 * the renderer. Initialize must run first, while the crosshair is at rest, because the scale and
 * colour it stores are what the other methods start from or return to. Each method clears the
 * tweens it replaces before starting its own.
 */
#include "game/gameplay/car_cursor.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace game {

namespace Tweens = engine::Tweens;

void CarCursor::ReadFields(engine::FieldReader& r) {
    r.Field("_attackColor", _attackColor);
}

void CarCursor::Initialize(float scaleAnimateDelay) {
    _transform = &GetTransform();
    _defaultScale = _transform->LocalScale();
    _spriteRenderer = GetGameObject().GetComponent<engine::SpriteRenderer>();
    _defaultColor = _spriteRenderer->GetColor();
    _scaleAnimateDelay = scaleAnimateDelay;
}

void CarCursor::BeginScaleAnimate() {
    // The pulses loop without end, so they have to be killed before new tweens take over.
    Tweens::KillAll(*_transform);
    Tweens::KillAll(*_spriteRenderer);
    const float d = _scaleAnimateDelay;
    // Swells to 1.6 times the resting scale, then swings between 1.6 and 1.3.
    Tweens::Scale(*_transform, _defaultScale * 1.6f, d).OnComplete([this, d] {
        Tweens::Scale(*_transform, _defaultScale * 1.3f, d)
            .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
    });
    // The pulse starts from half transparency, applied at once.
    _spriteRenderer->SetColor(_spriteRenderer->GetColor().WithAlpha(0.5f));
    Tweens::Fade(*_spriteRenderer, 1.0f, d)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
}

void CarCursor::StopScaleAnimate() {
    Tweens::KillAll(*_transform);
    Tweens::KillAll(*_spriteRenderer);
    Tweens::Scale(*_transform, _defaultScale, _scaleAnimateDelay);
}

void CarCursor::Attack() {
    Tweens::KillAll(*_spriteRenderer);
    // Both colours are needed, so a shorter list starts no colour change.
    if (_attackColor.size() < 2) return;
    Tweens::Color(*_spriteRenderer, _attackColor[0], 0.3f).OnComplete([this] {
        Tweens::Color(*_spriteRenderer, _attackColor[1], 0.3f);
    });
}

void CarCursor::DeAttack() {
    Tweens::KillAll(*_spriteRenderer);
    Tweens::Color(*_spriteRenderer, _defaultColor, 0.3f);
}

}  // namespace game
