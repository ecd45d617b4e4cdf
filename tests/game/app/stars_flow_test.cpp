#include <gtest/gtest.h>

#include <cstdio>

#include "engine/random/random.h"
#include "engine/storage/files.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/label.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/star_rating.h"
#include "game/persistence/stars.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/star_progress.h"
#include "game/ui/windows/tap_to_play_window.h"
#include "support/game_scene.h"
#include "support/level_run.h"

using namespace game;
using support::LevelRun;
using support::Tap;

namespace {

// A level of 30 s offers 120 points; a star each for a quarter, a half and three quarters.
TEST(StarRatingTest, EachStarAsksForItsShareOfWhatTheLevelsTimeOffers) {
    EXPECT_EQ(StarRating::OfferedPoints(30.0f), 120);
    EXPECT_EQ(StarRating::OfferedPoints(32.6f), 131);  // a part of a point is a whole one
    EXPECT_EQ(StarRating::OfferedPoints(-5.0f), 0);
    EXPECT_EQ(StarRating::OfferedPoints(1e12f), 2147483647);
    struct Case {
        int32_t points, offered;
        int stars;
    };
    const Case cases[] = {
        {0, 120, 0},  {29, 120, 0},         {30, 120, 1}, {59, 120, 1}, {60, 120, 2}, {89, 120, 2},
        {90, 120, 3}, {500, 120, 3},        {0, 0, 0},    {1, 0, 3},    {-4, 120, 0}, {31, 121, 1},
        {30, 121, 0}, {2147483647, 120, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarRating::StarsFor(c.points, c.offered), c.stars)
            << c.points << " of " << c.offered;
}

// The HUD's star bar fills with the share of the offer destroyed, and each star's mark turns
// gold as the points reach it; what is left to the next grey mark is what the next star asks.
TEST(StarsFlowTest, TheHudsStarBarFillsWithThePointsAndLightsEachStarItReaches) {
    LevelRun run(support::RealGame());
    run.Runner().StepSeconds(0.2f);
    Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
    HUDWindow& hud = run.Get<HUDWindow>();
    ASSERT_NE(hud.Stars(), nullptr);
    const int32_t offered = StarRating::OfferedPoints(hud.LevelTime());
    struct Step {
        int32_t total;
        int stars;
    };
    const Step steps[] = {{0, 0}, {29, 0}, {30, 1}, {61, 2}, {90, 3}, {400, 3}};
    for (const Step& s : steps) {
        Hashtable table{{"DownedPlanesAmount", s.total}};
        run.UI().TriggerEvent(UIEventType::CarRemovedAction, &table);
        EXPECT_EQ(hud.Stars()->Stars(), s.stars) << s.total;
        EXPECT_FLOAT_EQ(hud.Stars()->Fill(),
                        std::min(1.0f, static_cast<float>(s.total) / static_cast<float>(offered)));
        EXPECT_EQ(hud.Score(), s.total);
    }
}

// A player who never aims still downs a few targets that drift under the crosshair, and
// gets no star for it; the end window shows none, and nothing is written.
TEST(StarsFlowTest, APlayerWhoNeverAimsEarnsNoStar) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        LevelRun run(support::RealGame());
        run.Runner().StepSeconds(0.2f);
        Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
        run.Runner().StepSeconds(run.Get<HUDWindow>().LevelTime() + 0.5f);
        auto& end = run.Get<DonatWindow>();
        ASSERT_NE(end.Stars(), nullptr);
        std::printf("seed %u: an idle level scores %d of %d points\n", seed,
                    run.Get<Cars>().DownedPlanesAmount,
                    StarRating::OfferedPoints(run.Get<HUDWindow>().LevelTime()));
        EXPECT_EQ(end.Stars()->Stars(), 0);
        EXPECT_FALSE(engine::Files::Exists(run.folder / "Stars"));
    }
}

// A level's stars are shown first on the end window, kept in their file, and the title of
// the next visit shows the level to play, the best and the stars in all.
TEST(StarsFlowTest, TheEndShowsTheStarsTheFileKeepsThemAndTheTitleAddsThemUp) {
    LevelRun run(support::RealGame());
    run.Runner().StepSeconds(0.2f);
    Tap(run, *run.Get<TapToPlayWindow>().PlayButton());
    const float levelTime = run.Get<HUDWindow>().LevelTime();
    run.Runner().StepSeconds(levelTime - 0.5f);
    // What the level ends with, as though the player had downed that much.
    run.Get<Cars>().DownedPlanesAmount = 95;
    run.Runner().StepSeconds(1.0f);
    DonatWindow& end = run.Get<DonatWindow>();
    EXPECT_EQ(end.Stars()->Stars(), 3);
    EXPECT_EQ(storagetest::Slurp(run.folder / "Stars"), R"({"_levels":[3],"_total":3})");

    run.Engine().Scenes().LoadScene("Game");
    run.Runner().StepSeconds(0.2f);
    std::vector<engine::Label*> labels;
    run.Get<TapToPlayWindow>().GetGameObject().GetComponentsInChildren(labels);
    std::vector<std::string> texts;
    for (engine::Label* l : labels)
        if (l->GetGameObject().Name() == "Level" || l->GetGameObject().Name() == "Best" ||
            l->GetGameObject().Name() == "Stars in all value")
            texts.push_back(l->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Level 2", "Best 95", "3"}));
}

}  // namespace
