// A replay file is outside input: one the program cannot trust (cut short, damaged, too large,
// of a newer format, edited by hand, not a file at all) is refused with a clear message and exit
// status 2 before anything is played or written, never with a crash or a wait.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/replay/replay_file.h"
#include "program.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// The replays folder is a sibling of the fixtures folder: parent_path turns a/fixtures into
// a/replays here. The macro must not end in a slash, or parent_path would strip only that.
const fs::path Kept =
    fs::path(SKYLOCK_FIXTURES_DIR).parent_path() / "replays" / "scripted-player.replay";

class BadReplay : public ::testing::Test {
protected:
    // Both places a program would look up for the user's data point into the scratch folder, so a
    // stray write shows up in `home`. A run still going after 60 seconds is killed, which the
    // result shows as a signal.
    ProgramEnd Replay(const fs::path& file) {
        fs::create_directories(scratch / "home");
        return RunToEnd({{"--headless", "--replay", file.string()},
                         {{"HOME", (scratch / "home").string()},
                          {"XDG_DATA_HOME", (scratch / "home").string()}},
                         std::nullopt,
                         scratch / "stderr"},
                        60);
    }
    // The kept replay with its header changed and sealed again, as a careful hand would.
    std::string Edited(void (*edit)(engine::ReplayHeader&)) {
        // Encoding the whole file anew gives the edited header a matching check sum, so the
        // program gets past that check and judges the header itself. `edit` is a plain function
        // pointer, so the lambdas passed in cannot capture.
        engine::ReplayFile f = engine::DecodeReplay(ReadAll(Kept));
        edit(f.header);
        return engine::EncodeReplay(f.header, f.stream, f.report);
    }
    storagetest::ScratchFolder scratch;
};

TEST_F(BadReplay, IsRefusedWithAClearMessageAndNothingIsPlayedOrWritten) {
    const std::string good = ReadAll(Kept);
    // ReadAll gives an empty string for a file it cannot find, and the damaged versions below need
    // bytes to damage.
    ASSERT_FALSE(good.empty());
    std::string flipped = good;
    // Flipping one bit is certain to change the byte, whatever it was, and keeps the length.
    flipped[flipped.size() / 2] ^= 0x40;
    struct Case {
        const char* name;
        std::string bytes;  // written to the file (unless `make` makes something else there)
        void (*make)(const fs::path& at);
        const char* said;
    };
    // A case with a `make` leaves its bytes empty, since they are not used. The FIFO matters
    // because an ordinary open for reading waits until somebody opens it for writing.
    const Case cases[] = {
        {"missing", "", [](const fs::path&) {}, "No such file"},
        {"a folder", "", [](const fs::path& at) { fs::create_directory(at); }, "folder"},
        {"a FIFO nobody writes", "", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); },
         "FIFO"},
        {"empty", "", nullptr, "cut short"},
        {"cut short", good.substr(0, good.size() * 2 / 3), nullptr, "check sum"},
        {"a byte changed", flipped, nullptr, "check sum"},
        {"too large", "",
         [](const fs::path& at) {
             // The file starts like a replay and is then stretched with zeros to one byte over the
             // limit, so its size is what gets it refused.
             storagetest::Spit(at, "skylock replay\n");
             fs::resize_file(at, engine::MaxReplayBytes + 1);
         },
         "more than any replay"},
        {"of a newer format", Edited([](engine::ReplayHeader& h) { h.version = 9; }), nullptr,
         "newer skylock"},
        {"a save file named out of its folder", Edited([](engine::ReplayHeader& h) {
             // Two levels up from the `home` folder is the folder that holds the scratch folder;
             // the checks at the end of the loop look for the escaped file in the temporary folder
             // and at the root.
             h.saves.push_back({"../../escaped", "x"});
         }),
         nullptr, "not a plain file name"},
        {"a report", "{\"levels\":[]}\n", nullptr, "not a skylock replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = scratch / "bad.replay";
        // All cases share one path, and the one before may have left a folder or a FIFO there,
        // which writing a plain file would not replace.
        fs::remove_all(file);
        if (c.make)
            c.make(file);
        else
            storagetest::Spit(file, c.bytes);
        const ProgramEnd end = Replay(file);
        // A program that waited forever would be killed by the time limit and show SIGKILL here.
        EXPECT_EQ(end.signal, 0) << "it must end by itself";
        EXPECT_EQ(end.exitCode, 2) << end.err;
        EXPECT_NE(end.err.find("skylock: cannot play the replay " + file.string() + ": "),
                  std::string::npos)
            << end.err;
        EXPECT_NE(end.err.find(c.said), std::string::npos) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        // Replay creates this folder before the run, so it exists even when the program wrote
        // nothing.
        EXPECT_TRUE(fs::is_empty(scratch / "home"));
        EXPECT_FALSE(fs::exists("/escaped"));
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escaped"));
    }
}

TEST_F(BadReplay, WhatAReplayTakesFromItsFileCannotBeChosenOnTheCommandLine) {
    // The option comes first in each entry, because the expected message is built from it; its
    // value, if it has one, follows.
    const std::vector<std::vector<std::string>> clashes = {{"--seed", "4"},
                                                           {"--autoplay"},
                                                           {"--data-dir", "/tmp"},
                                                           {"--demo", "Demo"},
                                                           {"--window", "800x600"}};
    for (const auto& clash : clashes) {
        SCOPED_TRACE(clash[0]);
        // The replay itself is the good one, so the added option is the only reason to refuse.
        std::vector<std::string> args = {"--headless", "--replay", Kept.string()};
        args.insert(args.end(), clash.begin(), clash.end());
        const ProgramEnd end = RunToEnd({args, {}, std::nullopt, scratch / "stderr"}, 60);
        EXPECT_EQ(end.exitCode, 2) << end.err;
        EXPECT_NE(end.err.find(clash[0] + " does not go with it"), std::string::npos) << end.err;
    }
}

TEST_F(BadReplay, ARunRecordedByAnotherBuildSaysSoAndStillPlays) {
    const fs::path file = scratch / "other.replay";
    // Only the build id changes here, not the format version, which is why this run gives a notice
    // and exits with 0 where version 9 above is refused.
    storagetest::Spit(file, Edited([](engine::ReplayHeader& h) { h.buildId = "0123abcd web"; }));
    const ProgramEnd end = Replay(file);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // The expected text stops before this build's own id, which differs from build to build.
    EXPECT_NE(end.err.find("recorded by another build of skylock (0123abcd web; this is "),
              std::string::npos)
        << end.err;
}

}  // namespace
