/*
 * Tests how settings records are found and read: lookup by exact type, numbered asset paths, the
 * data service that gathers the records, and the error for a malformed one. The fixture tests run
 * on a folder of small prepared files, while the shipped settings are checked in a game of their
 * own. The last test needs no game and covers the range and border value types.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/core/resource_error.h"
#include "game/game.h"
#include "game/services/asset_path.h"
#include "game/services/asset_service.h"
#include "game/settings/data_service.h"
#include "game/settings/settings.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

// Adds nothing to its base, so a lookup can tell the two apart by type alone.
class SpecialWorldSettings : public WorldSettings {};

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : runner(Options(SKYLOCK_FIXTURES_DIR "/settings")) {
        InstallGame(runner.GetEngine());
        // The extra type is registered before any test looks up assets, so that a file can name it
        // as its record type.
        runner.GetEngine().Types().DataAsset<SpecialWorldSettings>("SpecialWorldSettings");
    }
    static platform::HeadlessOptions Options(const char* root) {
        platform::HeadlessOptions o;
        o.resourcesRoot = root;
        return o;
    }
    platform::HeadlessRunner runner;
    AssetService assets;
};

TEST_F(SettingsTest, ExactTypeLookupSkipsDerivedRecords) {
    // The folder does hold a SpecialWorldSettings, as a later line shows, yet asking for its base
    // type gives null: derived records do not stand in for the base.
    EXPECT_EQ(assets.GetObjectByType<WorldSettings>("Derived"), nullptr);
    ASSERT_NE(assets.GetObjectByType<UISettings>("Derived"), nullptr);
    EXPECT_FLOAT_EQ(assets.GetObjectByType<UISettings>("Derived")->OpenDuration(), 0.5f);
    // The field the file leaves out keeps the record's default.
    EXPECT_FLOAT_EQ(assets.GetObjectByType<UISettings>("Derived")->CloseDuration(), 1.0f);
    EXPECT_NE(assets.GetObjectByType<SpecialWorldSettings>("Derived"), nullptr);
    EXPECT_EQ(assets.GetObjectByType<UISettings>("Nowhere"), nullptr);
    // The lookup of many answers an unknown folder with an empty list, where the single lookup
    // gives null.
    EXPECT_TRUE(assets.GetObjectsByType("Nowhere").empty());
}

TEST_F(SettingsTest, NumberedPathsOfBothFormsReachTheSameAsset) {
    // GetObjectByIndex joins the folder and name as they are, so the caller supplies the slash;
    // GetSettingsAssetByIndex takes the folder without one. Both arrive at the same template.
    const engine::Template* a = assets.GetObjectByIndex("Levels/", "Level", 3);
    const engine::Template* b =
        assets.GetSettingsAssetByIndex<engine::Template>("Levels", "Level", 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // The parts are joined with no separator but the underscore before the number, and a negative
    // index keeps its sign.
    EXPECT_EQ(AssetService::IndexedPath("Levels", "", "Level", -2), "LevelsLevel_-2");
    EXPECT_EQ(assets.GetObjectByIndex("Levels", "Level", 3), nullptr);  // LevelsLevel_3
}

TEST_F(SettingsTest, DataServiceTakesEachRecordAndLeavesAMissingOneNull) {
    DataService data(assets);
    ASSERT_NE(data.WorldSettings(), nullptr);
    EXPECT_FLOAT_EQ(data.WorldSettings()->LevelTime(), 42.5f);
    ASSERT_NE(data.PlanesSettings(), nullptr);
    EXPECT_FLOAT_EQ(data.PlanesSettings()->YFlyBorders().MaxValue, 2.0f);
    // These fixtures have no UI record where the service looks, and building the service still
    // succeeds, so users of a record must expect null.
    EXPECT_EQ(data.UISettings(), nullptr);
    // The records are the store's: a second service sees the same objects.
    DataService again(assets);
    EXPECT_EQ(again.WorldSettings(), data.WorldSettings());
}

TEST_F(SettingsTest, AMalformedRecordNamesItsFileAndField) {
    try {
        assets.GetObjectByType<UISettings>("BadSettings");
        // Reached only if the lookup returns normally; it makes the test fail when no error is
        // thrown.
        FAIL();
    } catch (const engine::ResourceError& e) {
        const std::string m = e.what();
        // Only this part of the message is compared, so the text before the file name may differ
        // between machines.
        EXPECT_NE(m.find("c_bad.json: field '_openDuration' expected a number"), std::string::npos)
            << m;
    }
}

TEST(ShippedSettings, TheShippedSettingsMakeAPlayableFirstLevel) {
    platform::HeadlessOptions o;
    o.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    platform::HeadlessRunner runner(o);
    InstallGame(runner.GetEngine());
    AssetService assets;
    DataService data(assets);
    ASSERT_NE(data.WorldSettings(), nullptr);
    ASSERT_NE(data.UISettings(), nullptr);
    ASSERT_NE(data.PlanesSettings(), nullptr);
    // These are loose lower limits rather than exact values, so the shipped settings can be tuned
    // without touching the test.
    EXPECT_GE(data.WorldSettings()->LevelTime(), 10.0f);
    EXPECT_GT(data.UISettings()->OpenDuration(), 0.0f);
}

TEST(ValueTypes, RangesAndBordersStartWhereTheyShould) {
    // A single argument is the maximum, and the range then starts at 0.
    const MinMaxFloat upTo(4.0f);
    EXPECT_EQ(upTo.MinValue, 0.0f);
    EXPECT_EQ(upTo.MaxValue, 4.0f);
    const Borders none;
    EXPECT_EQ(none.XBorder().MinValue, 0.0f);
    EXPECT_EQ(none.YBorder().MaxValue, 0.0f);
    const Borders b = Borders::Create(MinMaxFloat::Create(-1, 1), MinMaxFloat(2, 3));
    EXPECT_EQ(b.YBorder().MinValue, 2.0f);
    const IMinMaxValue<int32_t>& i = MinMaxInt::Create(3, 7);
    EXPECT_EQ(i.MinValue() + i.MaxValue(), 10);
}

}  // namespace
