/*
 * Dresses a car as its kind and takes it from the first hit to its removal. GetDamage shows the
 * flash, tells the group and starts two chained fades; the end of the second takes the car out of
 * its column and explodes it. Construct has to come first, because the hit, the removal and the
 * explosion all go through the group.
 */
#include "game/gameplay/car.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/cars.h"
#include "game/settings/data_service.h"
#include "game/settings/settings.h"

namespace game {

void Car::ReadFields(engine::FieldReader& r) {
    r.Field("_spriteRenderer", _spriteRenderer);
    r.Field("_explosionTemplate", _explosionTemplate);
    r.Field("_lightsRenderer", _lightsRenderer);
    r.Field("_trackRenderer", _trackRenderer);
    r.Field("_flashRenderer", _flashRenderer);
}

void Car::Construct(DataService&, RandomService&, Cars& cars) {
    _cars = &cars;
}

void Car::Initialize(const CarSettings* settings) {
    carSettings = settings;
    _transform = &GetTransform();
    if (settings) {
        // A sprite the kind leaves out keeps the one already on the renderer.
        if (settings->WholeCar()) _spriteRenderer->SetSprite(settings->WholeCar());
        if (settings->Lights() && _lightsRenderer) _lightsRenderer->SetSprite(settings->Lights());
        if (settings->Track() && _trackRenderer) _trackRenderer->SetSprite(settings->Track());
    }
    if (_flashRenderer) _flashRenderer->SetColor(_flashRenderer->GetColor().WithAlpha(0.0f));
}

void Car::GetDamage() {
    // The ray can still find a car while it fades; this flag keeps a second hit from removing and
    // scoring it twice.
    if (_isKilled) return;
    _isKilled = true;
    if (_flashRenderer) {
        engine::Transform& flash = _flashRenderer->GetTransform();
        // Alpha and scale are tweened on different targets, so both are cleared before the flash
        // is reset to its starting look.
        engine::Tweens::KillAll(*_flashRenderer);
        engine::Tweens::KillAll(flash);
        _flashRenderer->SetColor(_flashRenderer->GetColor().WithAlpha(1.0f));
        flash.SetLocalScale(glm::vec3(0.8f));
        engine::Tweens::Fade(*_flashRenderer, 0.0f, FlashSeconds).SetEase(engine::Ease::InQuad);
        engine::Tweens::Scale(flash, glm::vec3(1.4f), FlashSeconds).SetEase(engine::Ease::OutQuad);
    }
    // Signals the hit only; the points are added in RemoveCar, after both fades.
    _cars->CarHit.Invoke(*this);
    engine::Tweens::KillAll(*_spriteRenderer);
    engine::Tweens::Fade(*_spriteRenderer, 0.9f, 0.3f).OnComplete([this] {
        engine::Tweens::Fade(*_lightsRenderer, 0.0f, 0.3f);
        engine::Tweens::Fade(*_spriteRenderer, 0.2f, 0.3f).OnComplete([this] {
            // The group reads the car's points while removing it, so this has to come before
            // Explode destroys the car.
            _cars->RemoveCar(this);
            Explode();
        });
    });
}

bool Car::IsTurningTo(float angle) const {
    // Headings measured on successive steps of a straight move differ by rounding only.
    return _turn.IsActive() && std::abs(_turnAngle - angle) < 0.01f;
}

void Car::SetTurn(engine::Tween turn, float angle) {
    _turn = turn;
    _turnAngle = angle;
}

void Car::Explode() {
    if (_explosionTemplate)
        _cars->SpawnExplosion(*_explosionTemplate, GetTransform().Position(),
                              carSettings ? carSettings->BrokenCar() : nullptr,
                              GetTransform().Rotation());
    // Without an explosion template the car is still destroyed, leaving no wreck.
    GetGameObject().GetEngine().Destroy(GetGameObject());
}

}  // namespace game
