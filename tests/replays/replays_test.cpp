// The replays kept here (recorded by scripts/record-replays) play back headless to the reports
// their runs wrote, without touching a player's saves; a change to what the game does shows as
// a replay that goes another way at a named frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "reliability/program.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace reliability;

namespace {

const fs::path Kept = fs::path(SKYLOCK_FIXTURES_DIR).parent_path() / "replays";

std::vector<fs::path> KeptReplays() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Kept))
        if (entry.path().extension() == ".replay") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class KeptReplay : public ::testing::Test {
protected:
    // Plays `replay` headless with a home, a data home and a temporary folder of its own.
    ProgramEnd Replay(const fs::path& replay, const fs::path& report,
                      std::vector<std::pair<std::string, std::string>> env = {}) {
        for (const char* d : {"home", "tmp"}) fs::create_directories(scratch / d);
        env.emplace_back("HOME", (scratch / "home").string());
        env.emplace_back("XDG_DATA_HOME", (scratch / "home").string());
        env.emplace_back("TMPDIR", (scratch / "tmp").string());
        return RunToEnd({{"--headless", "--replay", replay.string(), "--report", report.string()},
                         std::move(env),
                         std::nullopt,
                         scratch / "stderr"},
                        120);
    }
    storagetest::ScratchFolder scratch;
};

TEST_F(KeptReplay, EachPlaysBackToItsRecordedReportAndLeavesNothingBehind) {
    const std::vector<fs::path> replays = KeptReplays();
    ASSERT_GE(replays.size(), 3u) << "scripts/record-replays makes them";
    for (const fs::path& replay : replays) {
        SCOPED_TRACE(replay.filename().string());
        const fs::path report = scratch / "report.json";
        const ProgramEnd end = Replay(replay, report);
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        json played = json::parse(ReadAll(report));
        played.erase("wall_seconds");
        fs::path kept = replay;
        kept.replace_extension(".report.json");
        EXPECT_EQ(played, json::parse(ReadAll(kept)));
        // The player's own data folder is never made, and the scratch copy is cleared away.
        EXPECT_TRUE(fs::is_empty(scratch / "home"));
        EXPECT_TRUE(fs::is_empty(scratch / "tmp"));
    }
}

TEST_F(KeptReplay, AChangedSettingStopsTheReplayAtTheFirstCheckThatDiffers) {
    const fs::path resources = scratch / "resources";
    fs::copy(SKYLOCK_RESOURCES_DIR, resources, fs::copy_options::recursive);
    const fs::path scene = resources / "Scenes/Game.json";
    std::string text = ReadAll(scene);
    const std::string from = "\"_moveSpeed\": 6.0";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "the scene no longer holds " << from;
    text.replace(at, from.size(), "\"_moveSpeed\": 6.5");
    storagetest::Spit(scene, text);

    const ProgramEnd end = Replay(Kept / "autoplay-three-levels.replay", scratch / "r.json",
                                  {{"SKYLOCK_RESOURCES", resources.string()}});
    EXPECT_EQ(end.exitCode, 1) << end.err;
    // The view drifts another way from the tap on PLAY: the first check after it differs, and
    // the message says where, and that the check before matched.
    const std::regex said(
        "went another way than the recording by frame ([0-9]+) \\([0-9.]+ s of game time; the "
        "check before, at frame ([0-9]+), matched\\): it differs in view");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(end.err, m, said)) << end.err;
    EXPECT_LT(std::stoi(m[2]), std::stoi(m[1]));
    EXPECT_LE(std::stoi(m[1]) - std::stoi(m[2]), 60) << "a check every second of game time";
}

}  // namespace
