/*
 * Checks that the ground is a still 9 by 9 grid of tiles whose spacing comes from the view: 2 × 5
 * × 0.5 = 5 units wide, doubled to 10 per tile.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/gameplay/bg.h"
#include "support/level_run.h"

using namespace game;
using support::LevelRun;

namespace {

// The fixture's view: orthographic size 5 on a 480 × 960 screen (aspect 0.5); its tile sprite
// is 2.5 units wide.
TEST(GroundTest, NineByNineTilesTwoViewWidthsApartColumnByColumnAroundTheOrigin) {
    LevelRun run;
    BG& bg = run.Get<BG>();
    EXPECT_FLOAT_EQ(bg.ScreenWidth(), 5.0f);
    EXPECT_FLOAT_EQ(bg.TileScale(), 10.0f);
    EXPECT_FLOAT_EQ(bg.TileSpriteScale(), 4.0f);
    ASSERT_EQ(bg.Tiles().size(), 81u);
    size_t n = 0;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j, ++n) {
            SCOPED_TRACE(testing::Message() << "tile " << n);
            const engine::Transform& t = bg.Tiles()[n]->GetTransform();
            EXPECT_EQ(t.Position(), glm::vec3(10.0f * i, 10.0f * j, 0.0f));
            // A scale of 10 / 2.5 = 4 would just fill the spacing; the tile is made 2 % larger
            // than that.
            EXPECT_NEAR(t.LocalScale().x, 4.08f, 1e-5f);
            EXPECT_EQ(t.LocalScale(), glm::vec3(t.LocalScale().x));
            EXPECT_EQ(&t.Parent()->GetGameObject(), run.Engine().Find("Ground"));
        }
    // Columns of nine put the middle tile at 4 × 9 + 4 = 40.
    EXPECT_EQ(bg.Tiles()[40]->GetTransform().Position(), glm::vec3(0.0f));
    // The ground stays still while the level runs.
    run.StartGame();
    run.Runner().StepSeconds(2.0f);
    EXPECT_EQ(bg.Tiles()[80]->GetTransform().Position(), glm::vec3(40.0f, 40.0f, 0.0f));
}

}  // namespace
