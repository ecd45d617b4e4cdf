// Values at the ends of their ranges: a save at the highest level the game accepts keeps its
// bytes and its level, and scores of cars worth the most (or the least) points hold at the
// ends of the number range instead of wrapping round.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "program.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

TEST(ExtremeValues, TheHighestLevelIsKeptAndScoresHoldAtTheEndsOfTheirRange) {
    struct Case {
        const char* name;
        int64_t points;  // of every kind of car
    };
    const Case cases[] = {
        {"cars worth the most points", std::numeric_limits<int32_t>::max()},
        {"cars worth the fewest points", std::numeric_limits<int32_t>::min()},
    };
    storagetest::ScratchFolder scratch;
    const std::string highest = R"({"_level":1000000,"_columnIndex":11})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path resources = ShortLevelResources(scratch / "resources", 4.0);
        for (const auto& entry : fs::directory_iterator(resources / "Settings/Cars")) {
            nlohmann::json car = nlohmann::json::parse(ReadAll(entry.path()));
            car["_pointsAmount"] = c.points;
            storagetest::Spit(entry.path(), car.dump());
        }
        const fs::path data = scratch / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        storagetest::Spit(data / "PlayerData", highest);
        const fs::path report = scratch / "report.json";
        const ProgramEnd end =
            RunToEnd({{"--headless", "--autoplay", "--levels", "1", "--max-seconds", "60", "--seed",
                       "5", "--data-dir", data.string(), "--report", report.string()},
                      {{"SKYLOCK_RESOURCES", resources.string()}},
                      std::nullopt,
                      scratch / "stderr"});
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        // Won at the highest level, the level stays the highest, and the file reads back.
        EXPECT_EQ(storagetest::Slurp(data / "PlayerData"), highest);
        EXPECT_FALSE(fs::exists(data / "PlayerData.corrupt")) << end.err;
        const nlohmann::json level = nlohmann::json::parse(ReadAll(report))["levels"][0];
        ASSERT_GE(level["cars_destroyed"].get<int>(), 2) << level;
        EXPECT_EQ(level["downed_planes"].get<int64_t>(), c.points) << level;
        EXPECT_EQ(level["destroyed_points"].get<int64_t>(), c.points) << level;
    }
}

}  // namespace
