#include "game/gameplay/explosion.h"

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace game {

void Explosion::ReadFields(engine::FieldReader& r) {
    r.Field("_duration", _duration);
    r.Field("_startScale", _startScale);
    r.Field("_endScale", _endScale);
}

void Explosion::Start() {
    engine::Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(_startScale));
    engine::Tweens::Scale(t, glm::vec3(_endScale), _duration).SetEase(engine::Ease::OutQuad);
    if (auto* sprite = GetGameObject().GetComponent<engine::SpriteRenderer>())
        engine::Tweens::Fade(*sprite, 0.0f, _duration).SetEase(engine::Ease::InQuad);
    engine::Tweens::Delay(_duration + 0.4f, [this] { GetGameObject().GetEngine().Destroy(GetGameObject()); },
                          false, this);
}

}  // namespace game
