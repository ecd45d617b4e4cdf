/*
 * Plays one burst as tweens and particles started together, then ends it with a single delayed
 * call. SetWreck, if there is a wreck, must come before Play, which resets the scale, alpha and
 * particles that an earlier use of a pooled copy may have left; Finish then hands the object back
 * or destroys it.
 */
#include "game/gameplay/explosion.h"

#include <algorithm>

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
    r.Field("_fireball", _fireball);
    r.Field("_debris", _debris);
    r.Field("_scorch", _scorch);
    r.Field("_wreck", _wreck);
    r.Field("_scorchSeconds", _scorchSeconds);
    r.Field("_scorchAlpha", _scorchAlpha);
}

void Explosion::Start() {
    // A burst already begun must not be played again here: that would restart it and replace its
    // pool with null, so Finish would destroy a pooled object.
    if (!_played) Play(nullptr);
}

void Explosion::SetWreck(const engine::Sprite* wreck, const glm::quat& rotation) {
    _wreckSprite = wreck;
    _wreckRotation = rotation;
}

engine::SpriteRenderer* Explosion::Fireball() const {
    return _fireball ? _fireball : GetGameObject().GetComponent<engine::SpriteRenderer>();
}

float Explosion::Lifetime() const {
    const bool marks = (_scorch || _wreck) && _scorchSeconds > 0.0f;
    // With the default 0.6 s burst the minimum is 1 s; a 4 s scorch raises it to 4 s, so the marks
    // have time to fade.
    return std::max(_duration + 0.4f, marks ? _scorchSeconds : 0.0f);
}

void Explosion::PlayMark(engine::SpriteRenderer* mark, float alpha) {
    if (!mark) return;
    engine::Tweens::KillAll(*mark);
    mark->GetTransform().SetRotation(_wreckRotation);
    mark->SetColor(mark->GetColor().WithAlpha(alpha));
    // Slow at first, quicker at the end: the mark stays plain for a while, then goes.
    engine::Tweens::Fade(*mark, 0.0f, std::max(_scorchSeconds, 0.01f))
        .SetEase(engine::Ease::InQuad);
}

void Explosion::Play(IPoolService* pool) {
    _played = true;
    _pool = pool;
    engine::SpriteRenderer* fireball = Fireball();
    engine::Transform& t = fireball ? fireball->GetTransform() : GetTransform();
    engine::Tweens::KillAll(t);
    t.SetLocalScale(glm::vec3(_startScale));
    engine::Tweens::Scale(t, glm::vec3(_endScale), _duration).SetEase(engine::Ease::OutQuad);
    if (fireball) {
        engine::Tweens::KillAll(*fireball);
        // An earlier fade ends at alpha 0, so a reused fireball would otherwise stay invisible.
        fireball->SetColor(fireball->GetColor().WithAlpha(1.0f));
        engine::Tweens::Fade(*fireball, 0.0f, _duration).SetEase(engine::Ease::InQuad);
    }
    // A pooled copy may still hold the puffs of its making or of its last use.
    if (auto* particles = GetGameObject().GetComponent<engine::ParticleSystem>()) {
        particles->Clear();
        particles->Play();
    }
    if (_debris) {
        _debris->Clear();
        _debris->Play();
    }
    PlayMark(_scorch, _scorchAlpha);
    if (_wreck) {
        _wreck->SetSprite(_wreckSprite);
        // Set both ways, since a reused copy may have been left switched off by a burst without a
        // wreck.
        _wreck->SetEnabled(_wreckSprite != nullptr);
        PlayMark(_wreck, 1.0f);
    }
    // Used up by this burst: the next one shows no wreck unless SetWreck is called again. The
    // rotation is kept.
    _wreckSprite = nullptr;
    engine::Tweens::Delay(
        Lifetime(), [this] { Finish(); }, false, this);
}

void Explosion::Finish() {
    if (_pool)
        _pool->ReturnToPool(GetGameObject(), PoolName);
    else
        GetGameObject().GetEngine().Destroy(GetGameObject());
}

}  // namespace game
