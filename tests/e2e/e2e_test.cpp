// The program played end to end by its built-in player, headless and in the dummy window.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const char* const Schemes[] = {
    "One",           "TwoVertical", "TwoHorizontal", "ThreeVertical", "ThreeHorizontal",
    "ThreeTriangle", "FourSquare",  "FourRhombus",   "Five",          "Six",
    "Seven"};
constexpr int SchemeCount = 11;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path FreshFolder(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("skylock-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int RunSkylock(const std::string& args, const fs::path& log) {
    const std::string command =
        std::string(SKYLOCK_BINARY) + " " + args + " >" + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json Play(const fs::path& data, int levels, const std::string& reportName) {
    const fs::path report = data / reportName;
    const int status = RunSkylock("--headless --autoplay --levels " + std::to_string(levels) +
                                      " --max-seconds 600 --seed 1 --data-dir " + data.string() +
                                      " --report " + report.string(),
                                  data / (reportName + ".log"));
    EXPECT_EQ(status, 0) << ReadFile(data / (reportName + ".log"));
    return json::parse(ReadFile(report));
}

float SettingOf(const char* file, const char* field) {
    json s =
        json::parse(ReadFile(fs::path(SKYLOCK_RESOURCES_DIR) / "Settings/GlobalSettings" / file));
    return s[field].get<float>();
}

TEST(EndToEnd, ThreeLevelsForANewPlayerThenTheNextRunGoesOn) {
    const fs::path data = FreshFolder("levels");
    const json report = Play(data, 3, "first.json");
    const float levelTime = SettingOf("WorldSettings.json", "_levelTime");
    const float delta = SettingOf("WorldSettings.json", "_deltaLevelTime");

    ASSERT_EQ(report["levels"].size(), 3u);
    EXPECT_EQ(report["levels_completed"], 3);
    int columnIndex = 0;  // what the formations imply the saved index is
    std::vector<std::string> formations;
    for (int i = 0; i < 3; ++i) {
        const json& level = report["levels"][i];
        EXPECT_EQ(level["level"], i);
        EXPECT_FLOAT_EQ(level["level_time"].get<float>(), levelTime + delta * i);
        EXPECT_TRUE(level["completed"].get<bool>());
        EXPECT_EQ(level["downed_planes"], level["destroyed_points"]) << "level " << i;
        EXPECT_GT(level["cars_destroyed"].get<int>(), 0);
        const auto& columns = level["formations"];
        ASSERT_FALSE(columns.empty());
        for (size_t k = 0; k < columns.size(); ++k) {
            // Each scene's first column repeats the saved index; every later one advances it.
            if (k > 0 && columnIndex < SchemeCount) ++columnIndex;
            if (columnIndex < SchemeCount) {
                EXPECT_EQ(columns[k], Schemes[columnIndex]) << "level " << i << " column " << k;
            }
            formations.push_back(columns[k]);
        }
    }
    // The best of the three levels' points is kept in a file of its own.
    int best = 0;
    for (const json& level : report["levels"])
        best = std::max(best, level["downed_planes"].get<int>());
    EXPECT_EQ(ReadFile(data / "BestScore"), "{\"_points\":" + std::to_string(best) + "}");
    // So are the stars of each level, which the built-in player earns two or three of.
    std::string stars;
    int starsInAll = 0;
    for (const json& level : report["levels"]) {
        const int earned = level["stars"].get<int>();
        EXPECT_GE(earned, 2) << level.dump();
        EXPECT_LE(earned, 3) << level.dump();
        if (!stars.empty()) stars += ',';
        stars += std::to_string(earned);
        starsInAll += earned;
    }
    EXPECT_EQ(ReadFile(data / "Stars"),
              "{\"_levels\":[" + stars + "],\"_total\":" + std::to_string(starsInAll) + "}");
    ASSERT_GE(formations.size(), 2u);
    EXPECT_EQ(formations[0], "One");
    EXPECT_EQ(formations[1], "TwoVertical");

    EXPECT_EQ(ReadFile(data / "PlayerData"),
              "{\"_level\":3,\"_columnIndex\":" + std::to_string(columnIndex) + "}");
    EXPECT_EQ(ReadFile(data / "GameConfig"),
              "{\"MusicOn\":1,\"SoundsOn\":1,\"MusicVolume\":1.0,\"SoundsVolume\":1.0}");
    const std::string xml = ReadFile(data / "GameSettingsSave.xml");
    EXPECT_TRUE(std::regex_search(
        xml, std::regex(
                 "<LastQuitGameTime>\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d</LastQuitGameTime>")))
        << xml;
    EXPECT_NE(xml.find("<SearchedCard>None</SearchedCard>"), std::string::npos) << xml;

    // The next run in the same folder starts at level 3 with a longer level.
    const json next = Play(data, 1, "second.json");
    ASSERT_EQ(next["levels"].size(), 1u);
    EXPECT_EQ(next["levels"][0]["level"], 3);
    EXPECT_FLOAT_EQ(next["levels"][0]["level_time"].get<float>(), levelTime + delta * 3);
    fs::remove_all(data);
}

TEST(EndToEnd, TheSameSeedPlaysTheSameRun) {
    const fs::path a = FreshFolder("seed-a");
    const fs::path b = FreshFolder("seed-b");
    json first = Play(a, 1, "r.json");
    json second = Play(b, 1, "r.json");
    first.erase("wall_seconds");
    second.erase("wall_seconds");
    EXPECT_EQ(first, second);
    // The player actually earns its score: most of what the level offers is downed.
    EXPECT_GE(first["levels"][0]["cars_destroyed"].get<int>(), 20);
    fs::remove_all(a);
    fs::remove_all(b);
}

// Counts the crosshair's pixels (white at rest, yellow to red while locking) and the ground's.
struct PixelCensus {
    int crosshair = 0;
    int dark = 0;
    int ground = 0;
    int total = 0;
};

PixelCensus Census(const fs::path& png, SDL_Rect area) {
    PixelCensus c;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return c;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int y = area.y; y < area.y + area.h && y < s->h; ++y)
        for (int x = area.x; x < area.x + area.w && x < s->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            ++c.total;
            if (std::max({p[0], p[1], p[2]}) < 140) ++c.dark;
            if ((p[0] > 235 && p[1] > 235 && p[2] > 235) || (p[0] > 220 && p[2] < 110))
                ++c.crosshair;
            // The ground is an earthy green-khaki: red and green close, blue lower.
            else if (p[1] > 90 && p[2] < p[1] && std::abs(p[0] - p[1]) < 60)
                ++c.ground;
        }
    SDL_FreeSurface(s);
    return c;
}

TEST(EndToEnd, ScreenshotsShowTheGroundTheCrosshairAndTheHud) {
    const fs::path dir = FreshFolder("shots");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto shoot = [&](const std::string& name, const std::string& args) {
        const fs::path png = dir / (name + ".png");
        EXPECT_EQ(RunSkylock("--data-dir " + (dir / name).string() + " --seed 2 " + args +
                                 " --screenshot " + png.string(),
                             dir / (name + ".log")),
                  0)
            << ReadFile(dir / (name + ".log"));
        EXPECT_TRUE(fs::exists(png)) << name;
        return png;
    };
    // The first screen: the crosshair at rest (white) in the middle, the ground around it.
    const fs::path first = shoot("first", "--screenshot-at 1");
    EXPECT_GT(Census(first, {270 - 50, 480 - 50, 100, 100}).crosshair, 100);
    // The title's plates stand 15 px or more in from the left edge: the strip left of them.
    const PixelCensus firstEdge = Census(first, {0, 300, 14, 360});
    EXPECT_GT(firstEdge.ground, firstEdge.total / 2);
    // A running level: the HUD's dark bar across the top, the ground below.
    const fs::path playing = shoot("playing", "--autoplay --screenshot-at 6");
    const PixelCensus top = Census(playing, {0, 0, 540, 150});
    EXPECT_GT(top.dark, top.total * 2 / 5);
    const PixelCensus edge = Census(playing, {0, 300, 120, 360});
    EXPECT_GT(edge.ground, edge.total / 2);
    fs::remove_all(dir);
}

// A headless run never loads SDL or the image, font and sound libraries behind it: the window
// backend is a module of its own, loaded only for a window. The dynamic loader's own account
// of the files it loaded is the evidence; the windowed run shows the account does see SDL.
TEST(EndToEnd, OnlyARunWithAWindowLoadsTheWindowAndSoundLibraries) {
    const fs::path dir = FreshFolder("libraries");
    auto loaded = [&](const std::string& name, const std::string& args) {
        const fs::path log = dir / (name + ".log");
        EXPECT_EQ(RunSkylock("--data-dir " + (dir / name).string() + " " + args, log), 0)
            << ReadFile(log);
        return ReadFile(log);
    };
    ::setenv("LD_DEBUG", "files", 1);
    const std::string headless = loaded("headless", "--headless --max-seconds 0.5");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string windowed =
        loaded("windowed", "--screenshot " + (dir / "shot.png").string() + " --screenshot-at 0");
    ::unsetenv("LD_DEBUG");
    for (const char* library : {"libSDL2-2.0", "libSDL2_image", "libSDL2_ttf", "libSDL2_mixer"}) {
        EXPECT_EQ(headless.find(library), std::string::npos) << library;
        EXPECT_NE(windowed.find(library), std::string::npos) << library;
    }
    fs::remove_all(dir);
}

}  // namespace
