/*
 * Starts a headless game on the shipped resources and reads static data through the service's
 * interface. A path gives its record when the requested type matches, and null for another type or
 * a path without a record.
 */
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/services/asset_service.h"
#include "game/services/static_data_service.h"
#include "game/settings/settings.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

TEST(StaticDataServiceTest, GivesTheRecordOfTheTypeAskedForAndNothingElse) {
    platform::HeadlessOptions options;
    options.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    platform::HeadlessRunner runner(options);
    InstallGame(runner.GetEngine());
    AssetService assets;
    StaticDataService service(assets);
    const IStaticDataService& data = service;

    const auto* world = data.GetStaticData<WorldSettings>("Settings/GlobalSettings/WorldSettings");
    ASSERT_NE(world, nullptr);
    EXPECT_GT(world->LevelTime(), 0.0f);
    // The path is the one that just gave a record, so the null here comes from the type alone.
    EXPECT_EQ(data.GetStaticData<UISettings>("Settings/GlobalSettings/WorldSettings"), nullptr);
    EXPECT_EQ(data.GetStaticData<WorldSettings>("Settings/GlobalSettings/Missing"), nullptr);
}

}  // namespace
