#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/template.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class RandomService;

// The whole and broken look of one building variant.
struct BuildingSprites {
    const engine::Sprite* _wholeBuilding = nullptr;
    const engine::Sprite* _brakedBuilding = nullptr;
    const engine::Sprite* WholeBuilding() const { return _wholeBuilding; }
    const engine::Sprite* BrakedBuilding() const { return _brakedBuilding; }
    void ReadFields(engine::FieldReader& r) {
        r.Field("_wholeBuilding", _wholeBuilding);
        r.Field("_brakedBuilding", _brakedBuilding);
    }
};

// A destructible building: fades in, and breaks in three fades (out, broken in with an
// explosion, out) before it removes itself.
class Building : public engine::Component {
public:
    static constexpr float Duration = 0.3f;

    void ReadFields(engine::FieldReader& r);
    void Initialize(RandomService& randomService);
    void Appear();
    void Brake();
    int RandomIndex() const { return _randomIndex; }
    engine::SpriteRenderer* Renderer() const { return _spriteRenderer; }

private:
    std::vector<BuildingSprites> _buildingSprites;
    const engine::Template* _explosionTemplate = nullptr;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    int _randomIndex = 0;
    RandomService* _randomService = nullptr;
};

}  // namespace game
