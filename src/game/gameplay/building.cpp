/*
 * Shows one randomly chosen building variant and plays its destruction as a chain of fades, each
 * started when the one before completes. Initialize has to run first: it finds the renderer that
 * Appear and Brake use and picks the index that ties the whole sprite to its broken counterpart.
 */
#include "game/gameplay/building.h"

#include "engine/core/engine.h"
#include "engine/core/required.h"
#include "engine/tween/tweens.h"
#include "game/services/random_service.h"

namespace game {

namespace Tweens = engine::Tweens;

void Building::ReadFields(engine::FieldReader& r) {
    r.Field("_buildingSprites", _buildingSprites);
    r.Field("_explosionTemplate", _explosionTemplate);
}

void Building::Initialize(RandomService& randomService) {
    _randomService = &randomService;
    _spriteRenderer = GetGameObject().GetComponent<engine::SpriteRenderer>();
    _randomIndex = _randomService->GetValue(0, static_cast<int>(_buildingSprites.size()));
    // With no variants, the sprite already on the renderer stays.
    if (!_buildingSprites.empty())
        _spriteRenderer->SetSprite(_buildingSprites[_randomIndex].WholeBuilding());
}

void Building::Appear() {
    _spriteRenderer->SetColor(_spriteRenderer->GetColor().WithAlpha(0.0f));
    Tweens::Fade(*_spriteRenderer, 1.0f, Duration);
}

void Building::Brake() {
    engine::Engine& engine = GetGameObject().GetEngine();
    // A handle rather than a pointer, because the explosion may be gone before the callback that
    // destroys it, two fades or about 0.6 s later.
    engine::Handle<engine::GameObject> explosion;
    if (_explosionTemplate)
        explosion.Reset(&engine.Instantiate(*_explosionTemplate, GetTransform().Position()));
    // The sprite is swapped at zero alpha, so the change itself is not seen.
    Tweens::Fade(*_spriteRenderer, 0.0f, Duration).OnComplete([this, explosion] {
        if (!_buildingSprites.empty())
            _spriteRenderer->SetSprite(_buildingSprites[_randomIndex].BrakedBuilding());
        Tweens::Fade(*_spriteRenderer, 1.0f, Duration).OnComplete([this, explosion] {
            if (explosion) GetGameObject().GetEngine().Destroy(*explosion.Get());
            Tweens::Fade(*_spriteRenderer, 0.0f, Duration).OnComplete([this] {
                GetGameObject().GetEngine().Destroy(GetGameObject());
            });
        });
    });
}

}  // namespace game
