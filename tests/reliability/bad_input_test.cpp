// The program meets bad input with a clear message and never a crash: broken resources stop it
// with the file and the field named, a bad command line is refused, and bad or unwritable save
// files cost the player nothing but that save.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/persistence/save_file_error.h"
#include "program.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// Runs the real program as a child process on spoiled input and judges it from outside, by its
// exit code, its signal, what it wrote to stderr and the files it left behind. The larger tests
// are tables: a loop sets up one row in the scratch folder, starts the program and compares the
// outcome with what the row expects. Most runs go through Skylock, while the tests that need their
// own launch settings call RunToEnd directly. Rows of a test share the same paths under scratch,
// so the loops that plant or spoil files clear the folder first, or one row's leftovers would
// decide the next.
class BadInput : public ::testing::Test {
protected:
    // Arguments come in by value and are moved on, so a row of a const table is copied and can
    // still be quoted in a failure message after the run. Each run names the same stderr file, so
    // runs within one test must follow one another, not overlap.
    ProgramEnd Skylock(std::vector<std::string> args,
                       std::vector<std::pair<std::string, std::string>> env = {}) {
        return RunToEnd({std::move(args), std::move(env), std::nullopt, scratch / "stderr"});
    }
    // The time limit is not optional: a headless run without an end is refused, as the row "needs
    // an end" in the command line test shows.
    std::vector<std::string> ShortRun(const fs::path& data) {
        return {"--headless", "--max-seconds", "1", "--data-dir", data.string()};
    }
    // The fixture is built anew for each test, so tests share no files, but the rows inside one
    // test do.
    storagetest::ScratchFolder scratch;
};

// A JSON value nested `depth` arrays deep: a few hundred kilobytes of brackets.
std::string Nested(int depth) {
    // The text is 2 * depth bytes long: Nested(3) is "[[[]]]" and Nested(100000) is 200,000 bytes.
    // The brackets balance, so the value is well-formed JSON and depth is the only thing to object
    // to.
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// Flips one byte in the middle of a file.
void Damage(const fs::path& file) {
    std::string bytes = ReadAll(file);
    // XOR with a value that is not zero changes the byte whatever it was, and the length stays the
    // same, so the damage is in the content alone. The file must not be empty, as it would have no
    // middle byte.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
    storagetest::Spit(file, bytes);
}

// Changes only the first place where the text occurs. The assertion guards the tables: if a
// resource is edited so that the text is no longer there, the test fails instead of passing or
// failing on a file that was never broken. ASSERT_NE needs a function that returns void.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = storagetest::Slurp(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
    text.replace(at, from.size(), to);
    storagetest::Spit(file, text);
}

TEST_F(BadInput, ABrokenResourceStopsTheProgramNamingTheFileAndTheField) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and must reach
        // the files through their argument.
        void (*breakIt)(const fs::path& resources);
        // Each part must appear somewhere in stderr, and the first part must appear in its first
        // line. The order therefore matters: put the text that names the culprit first.
        std::vector<std::string> said;
        // Rows that leave this out run headless, since the default applies to members an
        // initializer does not mention.
        bool windowed = false;
    };
    const Case cases[] = {
        {"a setting of the wrong kind",
         [](const fs::path& r) {
             // The first "30.0" in this file has to be the value of _levelTime, because the
             // expected message names that field. Three rows rely on it, so a new setting holding
             // 30.0 above it would redirect them.
             Replace(r / "Settings/GlobalSettings/WorldSettings.json", "30.0", "\"long\"");
         },
         {"WorldSettings.json", "'_levelTime'"}},
        {"a whole number far beyond 32 bits, written as a decimal",
         [](const fs::path& r) {
             // 1.4e79 fits a double easily, so the JSON itself parses and the refusal has to come
             // from the conversion to an integer, whose largest 32-bit value is 2147483647.
             Replace(r / "Settings/Cars/jeep.json", R"("_pointsAmount": 1)",
                     R"("_pointsAmount": 1.4e79)");
         },
         {"jeep.json", "'_pointsAmount'", "out of the 32-bit integer range"}},
        {"a number beyond the range of a float",
         [](const fs::path& r) {
             // 1e39 is an ordinary double but lies above the largest float, about 3.4e38, so this
             // row reaches the narrowing to float and not the parser's own limit.
             Replace(r / "Settings/GlobalSettings/WorldSettings.json", "30.0", "1e39");
         },
         {"WorldSettings.json", "'_levelTime'", "out of the float range"}},
        {"a truncated template",
         [](const fs::path& r) { fs::resize_file(r / "Templates/Car.json", 100); },
         {"Car.json", "not valid JSON"}},
        {"a number beyond every range",
         [](const fs::path& r) {
             // 3e999 exceeds even a double, whose largest value is about 1.8e308. The text is
             // refused while it is parsed, which is why this row expects "not valid JSON" and no
             // field name, unlike the 1e39 row.
             Replace(r / "Settings/GlobalSettings/WorldSettings.json", "30.0", "3e999");
         },
         {"WorldSettings.json", "not valid JSON"}},
        {"a template that another names is missing",
         [](const fs::path& r) { fs::remove(r / "Templates/Explosion.json"); },
         {"Car.json", "_explosionTemplate", "Templates/Explosion"}},
        {"a component type nobody knows",
         [](const fs::path& r) {
             Replace(r / "Templates/Car.json", "\"type\": \"Car\"", "\"type\": \"Cart\"");
         },
         {"Car.json", "Cart"}},
        {"the scene is missing",
         [](const fs::path& r) { fs::remove(r / "Scenes/Game.json"); },
         {"Scenes/Game"}},
        {"the scene is missing, in a window",
         [](const fs::path& r) { fs::remove(r / "Scenes/Game.json"); },
         {"Scenes/Game"},
         true},
        {"the scene names no car template",
         [](const fs::path& r) {
             // The comma is removed together with the member, so what remains is still valid JSON
             // and the missing field is the only defect.
             Replace(r / "Scenes/Game.json", R"("_carTemplate": "Templates/Car",)", "");
         },
         {"Game.json", "'_carTemplate'"}},
        {"a scene nested 100,000 deep",
         [](const fs::path& r) {
             storagetest::Spit(r / "Scenes/Game.json",
                               R"({"type":"Scene","objects":)" + Nested(100000) + "}");
         },
         {"Game.json", "nested deeper than"}},
        {"a template nested 1,000,000 deep",
         [](const fs::path& r) {
             storagetest::Spit(r / "Templates/Car.json",
                               R"({"type":"Template","root":{"name":)" + Nested(1000000) + "}}");
         },
         {"Car.json", "nested deeper than"}},
        {"a settings record with a deep unknown member",
         [](const fs::path& r) {
             // The first "{" opens the whole record, so the new member lands at its front and the
             // closing comma joins it to the members that follow. The depth must be refused even
             // though it sits in a member the settings do not know.
             Replace(r / "Settings/GlobalSettings/WorldSettings.json", "{",
                     R"({"extra":)" + Nested(100000) + ",");
         },
         {"WorldSettings.json", "nested deeper than"}},
        {"a car sprite a billion pixels high",
         [](const fs::path& r) {
             Replace(r / "Sprites/Cars/jeep_body.svg", R"(width="60" height="110")",
                     R"(width="1" height="1e9")");
         },
         {"jeep_body.svg", "pixels a side"}},
        {"a sprite of a negative width",
         [](const fs::path& r) {
             Replace(r / "Sprites/Cars/jeep_body.svg", R"(width="60" height="110")",
                     R"(width="-60" height="110")");
         },
         {"jeep_body.svg", "width is -60"}},
        {"a sprite of no height",
         [](const fs::path& r) {
             Replace(r / "Sprites/World/ground_tile.svg", R"(width="512" height="512")",
                     R"(width="512" height="0")");
         },
         {"ground_tile.svg", "height is 0"}},
        {"a sprite of too many elements",
         [](const fs::path& r) {
             std::string many;
             // 30,000 times the four bytes of "<g/>" is only 120,000 bytes, far less than the row
             // about bytes adds, so it is the number of elements that is refused here.
             for (int i = 0; i < 30000; ++i) many += "<g/>";
             Replace(r / "Sprites/UI/window_panel.svg", "</svg>", many + "</svg>");
         },
         {"window_panel.svg", "elements"}},
        {"a sprite of too many bytes",
         [](const fs::path& r) {
             // 2u << 20 is 2,097,152 spaces. They sit inside an XML comment, so the file grows by
             // two megabytes without gaining a single element, which keeps this row apart from the
             // one about elements.
             Replace(r / "Sprites/UI/window_panel.svg", "</svg>",
                     "<!--" + std::string(2u << 20, ' ') + "--></svg>");
         },
         {"window_panel.svg", "bytes"}},
        {"a sprite wider than a sprite may be",
         [](const fs::path& r) {
             Replace(r / "Sprites/World/ground_tile.svg", R"(width="512" height="512")",
                     R"(width="9000" height="2")");
         },
         {"ground_tile.svg", "pixels a side"}},
        {"a sprite of too many pixels in all",
         [](const fs::path& r) {
             // 5000 pixels on a side passes the check that stops the 9000 of the row before, but
             // 5000 x 5000 is 25,000,000 pixels, so the limit on the whole area has to catch it.
             Replace(r / "Sprites/UI/window_panel.svg", R"(width="900" height="1100")",
                     R"(width="5000" height="5000")");
         },
         {"window_panel.svg", "in all"}},
        {"a damaged default font",
         [](const fs::path& r) { Damage(r / "Fonts/DejaVuSans.ttf"); },
         {"DejaVuSans.ttf", "not a usable font"}},
        {"a truncated label font",
         [](const fs::path& r) { fs::resize_file(r / "Fonts/DejaVuSans-Bold.ttf", 5000); },
         {"DejaVuSans-Bold.ttf", "not a usable font"}},
        {"a font that is no font",
         [](const fs::path& r) { storagetest::Spit(r / "Fonts/DejaVuSans.ttf", "Hello, font"); },
         {"DejaVuSans.ttf", "not a usable font"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path resources = scratch / "resources";
        // Every row starts from an unspoiled copy. Removing the old one is also needed for the
        // copy itself: without an overwrite option, fs::copy reports an error when a file is
        // already there.
        fs::remove_all(resources);
        fs::copy(SKYLOCK_RESOURCES_DIR, resources, fs::copy_options::recursive);
        c.breakIt(resources);
        // Playing a level reaches the templates that are only built while it runs.
        std::vector<std::string> args{"--autoplay",
                                      "--levels",
                                      "1",
                                      "--max-seconds",
                                      "120",
                                      "--data-dir",
                                      (scratch / "data").string()};
        if (!c.windowed) args.insert(args.begin(), "--headless");
        const ProgramEnd end = Skylock(args, {{"SKYLOCK_RESOURCES", resources.string()}});
        // A crash would show up as a signal. Exit code 1 stands for a run that failed on its
        // resources, as against 2 for a refused command line in the next test.
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, 1) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        for (const std::string& part : c.said)
            EXPECT_NE(end.err.find(part), std::string::npos) << part << "\n" << end.err;
        // The cause is the first thing said.
        EXPECT_NE(end.err.substr(0, end.err.find('\n')).find(c.said[0]), std::string::npos)
            << end.err;
    }
}

TEST_F(BadInput, TheCommandLineIsCheckedFirst) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* said;
    };
    // One path serves all the screenshot rows, and the loop checks after every row that no picture
    // exists there, so neither a refused command line nor a run that ended too early may leave
    // one.
    const std::string shot = (scratch / "shot.png").string();
    const std::string data = (scratch / "data").string();
    const Case cases[] = {
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--seed"}, 2, "--seed"},
        {{"--window", "0x0", "--headless", "--max-seconds", "1"}, 2, "--window"},
        // No display shows more than 7680x4320: a larger frame costs gigabytes.
        {{"--window", "16384x16384", "--headless", "--max-seconds", "1"}, 2, "--window"},
        {{"--window", "7681x100", "--headless", "--max-seconds", "1"}, 2, "--window"},
        {{"--window", "7680x7680", "--headless", "--max-seconds", "1"}, 2, "--window"},
        {{"--window", "4320x7680", "--headless", "--max-seconds", "0.1"}, 0, ""},
        {{"--headless"}, 2, "needs an end"},
        {{"--data-dir", "", "--headless", "--max-seconds", "1"}, 2, "--data-dir needs a folder"},
        {{"--report", "", "--headless", "--max-seconds", "1", "--data-dir", data},
         2,
         "--report needs a file"},
        {{"--max-seconds", "0x10", "--headless", "--data-dir", data}, 2, "--max-seconds"},
        {{"--max-seconds", " 5", "--headless", "--data-dir", data}, 2, "--max-seconds"},
        {{"--max-seconds", "5 ", "--headless", "--data-dir", data}, 2, "--max-seconds"},
        {{"--screenshot", shot, "--headless", "--max-seconds", "1", "--data-dir", data},
         2,
         "does not work with --headless"},
        {{"--screenshot", shot, "--screenshot-at", "5", "--max-seconds", "2", "--data-dir", data},
         2,
         "--screenshot-at 5 is after the run's end (--max-seconds 2)"},
        {{"--screenshot", shot, "--screenshots", "0", "--data-dir", data}, 2, "--screenshots"},
        {{"--screenshot", shot, "--screenshot-every", "-1", "--data-dir", data},
         2,
         "--screenshot-every"},
        // Known only when the run is over: the levels ran out before the picture's time.
        {{"--screenshot", shot, "--screenshot-at", "100", "--autoplay", "--levels", "1",
          "--data-dir", data},
         1,
         "before the screenshot time"},
    };
    // The last row plays a whole level before it can fail, so levels are cut short to let that run
    // end long before second 100.
    const fs::path shortLevels = ShortLevelResources(scratch / "short", 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const ProgramEnd end = Skylock(c.args, {{"SKYLOCK_RESOURCES", shortLevels.string()}});
        EXPECT_EQ(end.exitCode, c.exitCode) << c.args[0] << "\n" << end.err;
        EXPECT_NE(end.err.find(c.said), std::string::npos) << end.err;
        EXPECT_FALSE(fs::exists(shot));
    }
    const ProgramEnd missing =
        Skylock(ShortRun(scratch / "data"), {{"SKYLOCK_RESOURCES", (scratch / "none").string()}});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find((scratch / "none").string()), std::string::npos) << missing.err;
}

// Plants one file per row, runs the game for a second and looks at three things: what was said,
// the copy set aside and the file written anew. Rows without `read` hold content that is rejected,
// so defaults replace it; rows with it hold content that is used but not in the game's own form.
// Both kinds must leave the original bytes under the name with ".corrupt" added.
TEST_F(BadInput, ABadOrForeignSaveFileIsKeptAsideAsItWasAndSaidOnce) {
    std::string binary;
    // 37 is odd, so its multiples modulo 256 pass through every byte value before repeating: 0,
    // 37, 74 and so on. The 4096 bytes are 16 such rounds, zero bytes included.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        std::string fresh;  // how the file starts after the run
        bool read = false;  // what it holds is used: the file is then exactly `fresh`
    };
    // Rows are built to break one rule at a time. Stars [2,4] with total 6 add up, so only the 4
    // is wrong, while [2,3] with total 50 has valid entries that sum to 5. In the row with
    // "_levek" the level falls back to 0 but the column index 5 survives, which shows that the
    // rest of the record was read.
    const Case cases[] = {
        {"empty", "PlayerData", "", R"({"_level":0,)"},
        {"truncated", "PlayerData", R"({"_level":3,"_colu)", R"({"_level":0,)"},
        {"binary", "PlayerData", binary, R"({"_level":0,)"},
        {"huge", "PlayerData", std::string(50u << 20, '['), R"({"_level":0,)"},
        {"an array", "PlayerData", "[3,5]", R"({"_level":0,)"},
        {"a text", "PlayerData", R"("three")", R"({"_level":0,)"},
        {"a number", "PlayerData", "3", R"({"_level":0,)"},
        {"null", "PlayerData", "null", R"({"_level":0,)"},
        {"a member of the wrong kind", "PlayerData", R"({"_level":"3","_columnIndex":2})",
         R"({"_level":0,)"},
        // A level that would wrap round when the next one is won, or give negative times.
        {"the largest level", "PlayerData", R"({"_level":2147483647,"_columnIndex":0})",
         R"({"_level":0,)"},
        {"a negative level", "PlayerData", R"({"_level":-5,"_columnIndex":0})", R"({"_level":0,)"},
        {"a formation index beyond a million", "PlayerData",
         R"({"_level":3,"_columnIndex":1000001})", R"({"_level":0,)"},
        {"a level nested 100,000 deep", "PlayerData",
         R"({"_level":)" + Nested(100000) + R"(,"_columnIndex":1})", R"({"_level":0,)"},
        {"an unknown member nested 100,000 deep", "PlayerData",
         R"({"_level":3,"_columnIndex":1,"x":)" + Nested(100000) + "}", R"({"_level":0,)"},
        {"a configuration nested 100,000 deep", "GameConfig",
         R"({"MusicOn":)" + Nested(100000) + "}", R"({"MusicOn":1,)"},
        {"binary configuration", "GameConfig", binary, R"({"MusicOn":1,)"},
        {"binary best score", "BestScore", binary, R"({"_points":0})"},
        {"a negative best score", "BestScore", R"({"_points":-40})", R"({"_points":0})"},
        {"a best score nested 100,000 deep", "BestScore", R"({"_points":)" + Nested(100000) + "}",
         R"({"_points":0})"},
        {"binary motion setting", "MotionSetting", binary, R"({"_reducedMotion":false})"},
        {"a motion setting of the wrong kind", "MotionSetting", R"({"_reducedMotion":"yes"})",
         R"({"_reducedMotion":false})"},
        {"a motion setting nested 100,000 deep", "MotionSetting",
         R"({"_reducedMotion":)" + Nested(100000) + "}", R"({"_reducedMotion":false})"},
        {"binary stars", "Stars", binary, R"({"_levels":[],"_total":0})"},
        {"more stars than a level has", "Stars", R"({"_levels":[2,4],"_total":6})",
         R"({"_levels":[],"_total":0})"},
        {"stars that do not add up", "Stars", R"({"_levels":[2,3],"_total":50})",
         R"({"_levels":[],"_total":0})"},
        {"stars nested 100,000 deep", "Stars", R"({"_levels":)" + Nested(100000) + "}",
         R"({"_levels":[],"_total":0})"},
        {"binary key-value file", "GameSettingsSave.xml", binary, "<SavedData>"},
        {"huge key-value file", "GameSettingsSave.xml", std::string(50u << 20, '<'), "<SavedData>"},
        // Records the game did not write as it writes them: what they hold is read as it always
        // was (a member missing at its default), and the file is kept aside all the same.
        {"a key name one byte off", "PlayerData", R"({"_levek":37,"_columnIndex":5})",
         R"({"_level":0,"_columnIndex":5})", true},
        {"a member missing", "PlayerData", R"({"_level":3})", R"({"_level":3,"_columnIndex":0})",
         true},
        {"a member the game never writes", "PlayerData",
         R"({"_level":3,"_columnIndex":2,"_stars":9})", R"({"_level":3,"_columnIndex":2})", true},
        {"a trailing NUL", "PlayerData", std::string(R"({"_level":3,"_columnIndex":2})") + '\0',
         R"({"_level":3,"_columnIndex":2})", true},
        {"indented", "PlayerData", "{\n    \"_level\": 3,\n    \"_columnIndex\": 2\n}\n",
         R"({"_level":3,"_columnIndex":2})", true},
        {"a configuration of one member", "GameConfig", R"({"MusicOn":0})",
         R"({"MusicOn":0,"SoundsOn":1,"MusicVolume":1.0,"SoundsVolume":1.0})", true},
        {"a volume written as a whole number", "GameConfig",
         R"({"MusicOn":1,"SoundsOn":0,"MusicVolume":1,"SoundsVolume":1.0})",
         R"({"MusicOn":1,"SoundsOn":0,"MusicVolume":1.0,"SoundsVolume":1.0})", true},
        {"a best score with a member of another record", "BestScore",
         R"({"_points":74,"_level":3})", R"({"_points":74})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = scratch / "data";
        // The copy and the saves of the row before must go, or they could satisfy or upset the
        // checks of this one.
        fs::remove_all(data);
        fs::create_directories(data);
        storagetest::Spit(data / c.file, c.bytes);
        const ProgramEnd end = Skylock(ShortRun(data));
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        // Exactly one of the two messages may appear, and only once: the first for rejected
        // content, the second for content that was read but written differently.
        EXPECT_EQ(LinesWith(end.err, "unusable save file"), c.read ? 0 : 1) << end.err;
        EXPECT_EQ(LinesWith(end.err, "not as the game writes it"), c.read ? 1 : 0) << end.err;
        // The file may be named on one line in all, so a second complaint in other words would
        // fail here even though both counts above are right.
        EXPECT_EQ(LinesWith(end.err, c.file), 1) << end.err;
        const fs::path aside = data / (std::string(c.file) + ".corrupt");
        // Compared inside EXPECT_TRUE, so that a mismatch prints the short text and not the
        // contents, which reach 50 MB in the huge rows.
        EXPECT_TRUE(ReadAll(aside) == c.bytes) << "the file is not kept as it was";
        const std::string after = ReadAll(data / c.file);
        // For a file that was read, the whole new content must match. For a rejected one only the
        // beginning is compared, so `fresh` may stop after the first member, as in {"_level":0,
        // and leave the rest open.
        EXPECT_EQ(c.read ? after : after.substr(0, c.fresh.size()), c.fresh);
    }
}

TEST_F(BadInput, TheSaveFilesAsTheGameWritesThemAreReadAndKeptAsTheyAre) {
    // The files as the game writes them are read as they are, said nothing of, and kept.
    const fs::path data = scratch / "own";
    fs::create_directories(data);
    // The exact form counts here: the volume is written 1.0 because a plain 1 would be reported as
    // not written by the game, as a row of the test above shows.
    const std::pair<const char*, std::string> own[] = {
        {"PlayerData", R"({"_level":37,"_columnIndex":5})"},
        {"GameConfig", R"({"MusicOn":0,"SoundsOn":1,"MusicVolume":0.3,"SoundsVolume":1.0})"},
        {"BestScore", R"({"_points":74})"},
    };
    for (const auto& [file, bytes] : own) storagetest::Spit(data / file, bytes);
    const ProgramEnd end = Skylock(ShortRun(data));
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // Stderr must be empty, so any new message printed on a normal start with good saves breaks
    // this test.
    EXPECT_EQ(end.err, "");
    for (const auto& [file, bytes] : own) {
        EXPECT_EQ(ReadAll(data / file), bytes) << file;
        EXPECT_FALSE(fs::exists(data / (std::string(file) + ".corrupt"))) << file;
    }
}

// A key-value file of `keys` empty entries with names of three letters, unindented: about six
// bytes a key.
std::string ManyKeys(int keys) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int n = static_cast<int>(letters.size());
    std::string text = "<SavedData><ClearedData>";
    for (int i = 0; i < keys; ++i) {
        // The index is written as three digits in base 52, so each key gets its own name: 0 is
        // "aaa", 53 is "abb" and 2705 is "bab". XML names are case-sensitive, so small and capital
        // letters count as different. It works for up to 52 * 52 * 52 = 140,608 keys; beyond that
        // the first digit would run past the letters.
        const std::string name{letters[static_cast<size_t>(i / (n * n))],
                               letters[static_cast<size_t>(i / n % n)],
                               letters[static_cast<size_t>(i % n)]};
        text += "<" + name + "/>";
    }
    return text + "</ClearedData><UnclearedData /></SavedData>";
}

TEST_F(BadInput, AKeyValueFileOfManyKeysLoadsInLinearTimeAndIsNeverWrittenPastWhatItsReaderTakes) {
    // Wall times of whole runs, compared with one another: the quickest of three runs of each,
    // the run's own start taken off. A load that grew with the square of the keys would take
    // 64 times as long for eight times the keys; in linear time it takes about 8.
    const auto seconds = [&](const std::string& file) {
        // Starts above any real time so that the first round replaces it. Other work on the
        // machine can only lengthen a run, so the quickest round is the closest to the true cost.
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            const fs::path data = scratch / "keys";
            // Each round begins with a new folder, because the run before it may have written
            // saves there.
            fs::remove_all(data);
            fs::create_directories(data);
            // With no text given, no key-value file is planted, and the run measures the start
            // alone.
            if (!file.empty()) storagetest::Spit(data / "GameSettingsSave.xml", file);
            const auto start = std::chrono::steady_clock::now();
            const ProgramEnd end =
                RunToEnd({{"--headless", "--max-seconds", "0.1", "--data-dir", data.string()},
                          {},
                          std::nullopt,
                          scratch / "stderr"},
                         120);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_EQ(end.exitCode, 0) << end.err;
            best = std::min(best, took);
        }
        return best;
    };
    const std::string large = ManyKeys(100'000);
    // A file above the reader's limit would not be loaded as keys at all, and the times below
    // would then say nothing about loading.
    ASSERT_LT(large.size(), game::MaxSaveFileBytes);
    const double none = seconds("");
    const double small = seconds(ManyKeys(12'500)) - none;
    const double big = seconds(large) - none;
    std::printf("a run's start %.3f s; 12,500 keys add %.3f s, 100,000 keys %.3f s\n", none, small,
                big);
    // The factor 20 lies between the 8 of linear growth and the 64 of quadratic growth. The floor
    // of 0.1 s covers a small time that is mostly noise, or even negative once the start is taken
    // off: 0.02 s still allows 2 s, while 0.3 s allows 6 s.
    EXPECT_LT(big, 20 * std::max(small, 0.1)) << "12,500 keys " << small << " s";

    // Written as the game writes it, indented, the large file would be more than its reader
    // takes: it is kept as it was, and the game says so once.
    const fs::path data = scratch / "keys";
    // This run uses the folder just as the last timed round left it, with the large file inside.
    // The large file must therefore be timed last; timing another one after it would leave the
    // wrong file here.
    const ProgramEnd end = Skylock(ShortRun(data));
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(LinesWith(end.err, "GameSettingsSave.xml"), 1) << end.err;
    EXPECT_EQ(LinesWith(end.err, "the file is kept as it was"), 1) << end.err;
    EXPECT_TRUE(ReadAll(data / "GameSettingsSave.xml") == large);
    // The file is readable and merely too big to be written back, so it stays under its own name
    // and is not treated as a bad one.
    EXPECT_FALSE(fs::exists(data / "GameSettingsSave.xml.corrupt"));
}

TEST_F(BadInput, ASaveFolderThatCannotBeWrittenIsSaidOnceAndPlayGoesOn) {
    // Root writes anywhere: the run then drops to the unprivileged "nobody", from copies it
    // can reach wherever the checkout lies.
    const AsNormalUser normal(scratch.Path());
    const fs::path& open = normal.open;
    // An empty folder tests the first save of all, and a folder with files tests that earlier
    // progress can still be read and is not harmed.
    for (const bool withFiles : {false, true}) {
        SCOPED_TRACE(withFiles ? "a folder of earlier saves" : "an empty folder");
        const fs::path data = scratch / (withFiles ? "saved" : "empty");
        fs::create_directories(data);
        if (withFiles) {
            storagetest::Spit(data / "PlayerData", R"({"_level":2,"_columnIndex":4})");
            storagetest::Spit(data / "GameConfig",
                              R"({"MusicOn":1,"SoundsOn":1,"MusicVolume":1.0,"SoundsVolume":1.0})");
        }
        // Reading and entering stay allowed, so earlier saves can be loaded, but no file can be
        // created, renamed or removed in the folder.
        fs::permissions(data, fs::perms(0555));
        // With no other user to run as, a user who can write despite the mode would make the test
        // meaningless, so it is skipped.
        if (!normal.user && ::access(data.c_str(), W_OK) == 0)
            GTEST_SKIP() << "this user cannot be kept from writing";
        // The report lies outside the protected folder, or it could not be written either and the
        // check on completed levels would have nothing to read.
        const fs::path report = open / (withFiles ? "saved.json" : "empty.json");
        const ProgramEnd end = RunToEnd(
            normal.Run({"--headless", "--autoplay", "--levels", "1", "--max-seconds", "120",
                        "--seed", "3", "--data-dir", data.string(), "--report", report.string()}));
        // Write permission comes back before the checks, so the folder can be emptied again
        // whatever they find.
        fs::permissions(data, fs::perms(0755));
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        EXPECT_EQ(LinesWith(end.err, "progress cannot be saved"), 1) << end.err;
        // No lock can be taken in it either, and that is said as well.
        EXPECT_EQ(LinesWith(end.err, "cannot be locked"), 1) << end.err;
        // The level was played to its end and the next one started, all without saving.
        EXPECT_NE(storagetest::Slurp(report).find("\"levels_completed\":1"), std::string::npos)
            << storagetest::Slurp(report);
        if (withFiles) {
            // A level was won in this run, yet the file must still hold level 2: a failed save may
            // not leave a half-written or changed record behind.
            EXPECT_EQ(storagetest::Slurp(data / "PlayerData"), R"({"_level":2,"_columnIndex":4})");
        }
    }
}

}  // namespace
