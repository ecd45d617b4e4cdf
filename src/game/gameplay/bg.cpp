/*
 * Builds the ground once, in Initialize: it reads the screen size and settings, works out how
 * large a tile must be, then places the copies under the tiles' parent. InitializeTiles has to run
 * before CreateTiles, which uses the spacing and scale it computes, and Construct before both,
 * since the data service is read first.
 */
#include "game/gameplay/bg.h"

#include "engine/core/engine.h"
#include "engine/core/required.h"
#include "engine/render/sprite_renderer.h"
#include "game/settings/data_service.h"
#include "game/util/common_tools.h"

namespace game {

void BG::ReadFields(engine::FieldReader& r) {
    r.Field("_tileSpriteRendererTemplate", _tileSpriteRendererTemplate);
    r.Field("_tilesParent", _tilesParent);
}

void BG::Initialize() {
    const glm::vec2 screen = CommonTools::GetScreenValues();
    _screenWidth = screen.y;
    _speed = _dataService->WorldSettings()->BgMoveSpeed();
    InitializeTiles();
    CreateTiles();
}

void BG::InitializeTiles() {
    engine::Engine& engine = GetGameObject().GetEngine();
    const engine::Template& source = engine::RequireTemplate<BG>(
        engine, _tileSpriteRendererTemplate, "_tileSpriteRendererTemplate");
    const auto& tile = engine::RequireRootComponent<engine::SpriteRenderer>(engine, source);
    // The width of the sprite is the divisor below, so a template without one is refused here with
    // the file and field to mend.
    if (!tile.GetSprite())
        throw engine::ResourceError(source.File() +
                                    ": the root's SpriteRenderer names no sprite (field "
                                    "'root.components[].sprite'), and the ground tiles need one");
    const float w = tile.SpriteBounds().size.x;
    _tileScale = 2.0f * _screenWidth;
    // With a screen width of 5 and a sprite 2 units wide, the spacing is 10 and the sprite scale
    // 10 / 2 = 5.
    _tileSpriteScale = _tileScale / w;
    _tilesStartPoint = {0.0f, 0.0f};
}

void BG::CreateTiles() {
    engine::Engine& engine = GetGameObject().GetEngine();
    _tileSpriteRenderers.reserve((2 * HalfGrid + 1) * (2 * HalfGrid + 1));
    for (int i = -HalfGrid; i <= HalfGrid; ++i) {
        for (int j = -HalfGrid; j <= HalfGrid; ++j) {
            engine::GameObject& copy =
                engine.Instantiate(*_tileSpriteRendererTemplate, _tilesParent);
            // With a spacing of 10, the centres run from -40 to 40 on each axis.
            copy.GetTransform().SetPosition(
                {_tileScale * i + _tilesStartPoint.x, _tileScale * j + _tilesStartPoint.y, 0.0f});
            auto* renderer = copy.GetComponent<engine::SpriteRenderer>();
            SetScale(*renderer, _tileSpriteScale);
            _tileSpriteRenderers.push_back(renderer);
        }
    }
}

void BG::SetScale(engine::SpriteRenderer& tileSpriteRenderer, float tileSpriteScale) {
    tileSpriteRenderer.GetTransform().SetLocalScale(glm::vec3(tileSpriteScale * Overlap));
}

}  // namespace game
