/*
 * Declares the ground component, its grid constants and the sizes computed for its tiles.
 * Construct supplies the data service that Initialize needs, and the getters return defaults until
 * Initialize has run.
 */
#pragma once
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/template.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class DataService;

// The still ground: 9 × 9 copies of one square tile around the origin, each twice the visible
// width apart and drawn 2 % larger so that neighbours overlap.
class BG : public engine::Component {
public:
    // Tiles on either side of the centre one, so a row holds 2 × 4 + 1 = 9.
    static constexpr int HalfGrid = 4;
    // Multiplies the drawn scale but not the spacing; tiles spaced 10 apart are drawn 10.2 wide.
    static constexpr float Overlap = 1.02f;

    void ReadFields(engine::FieldReader& r);
    void Construct(DataService& dataService) { _dataService = &dataService; }
    void Initialize();
    void InitializeTiles();
    void CreateTiles();
    static void SetScale(engine::SpriteRenderer& tileSpriteRenderer, float tileSpriteScale);

    const std::vector<engine::SpriteRenderer*>& Tiles() const { return _tileSpriteRenderers; }
    float TileScale() const { return _tileScale; }
    float TileSpriteScale() const { return _tileSpriteScale; }
    float ScreenWidth() const { return _screenWidth; }

private:
    const engine::Template* _tileSpriteRendererTemplate = nullptr;
    engine::Transform* _tilesParent = nullptr;
    // Plain pointers to renderers that belong to the instantiated tile objects.
    std::vector<engine::SpriteRenderer*> _tileSpriteRenderers;
    float _screenWidth = 0.0f;
    glm::vec2 _tilesStartPoint{0.0f};
    float _speed = 0.0f;
    DataService* _dataService = nullptr;
    float _tileSpriteScale = 1.0f;
    // Distance between the centres of neighbouring tiles.
    float _tileScale = 1.0f;
};

}  // namespace game
