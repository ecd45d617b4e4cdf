/*
 * Plays one burst as a set of tweens on the object's scale and sprite alpha, restarts its
 * particles, and ends with a delayed call that gives the object back or destroys it. The pool
 * passed to Play is kept until then, since it decides which of the two happens.
 */
#include "game/gameplay/explosion.h"

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/services/pool_service.h"

namespace game {

void Explosion::ReadFields(engine::FieldReader& r) {
    r.Field("_duration", _duration);
    r.Field("_startScale", _startScale);
    r.Field("_endScale", _endScale);
}

void Explosion::Start() {
    // Without this check, a copy already played from a pool would restart with a null pool and be
    // destroyed at the end.
    if (!_played) Play(nullptr);
}

void Explosion::Play(IPoolService* pool) {
    _played = true;
    _pool = pool;
    engine::Transform& t = GetTransform();
    engine::Tweens::KillAll(t);
    t.SetLocalScale(glm::vec3(_startScale));
    engine::Tweens::Scale(t, glm::vec3(_endScale), _duration).SetEase(engine::Ease::OutQuad);
    if (auto* sprite = GetGameObject().GetComponent<engine::SpriteRenderer>()) {
        engine::Tweens::KillAll(*sprite);
        // The last burst left the alpha at 0, so a reused copy would otherwise stay invisible.
        sprite->SetColor(sprite->GetColor().WithAlpha(1.0f));
        engine::Tweens::Fade(*sprite, 0.0f, _duration).SetEase(engine::Ease::InQuad);
    }
    // A pooled copy may still hold the puffs of its making or of its last use.
    if (auto* particles = GetGameObject().GetComponent<engine::ParticleSystem>()) {
        particles->Clear();
        particles->Play();
    }
    // Outlasts the fade by 0.4 s: with the default duration the object goes at 1.0 s.
    engine::Tweens::Delay(
        _duration + 0.4f, [this] { Finish(); }, false, this);
}

void Explosion::Finish() {
    if (_pool)
        _pool->ReturnToPool(GetGameObject(), PoolName);
    else
        GetGameObject().GetEngine().Destroy(GetGameObject());
}

}  // namespace game
