// The game killed at any moment, saves included, loses nothing that was saved before: every
// save file still parses, and the level in it is the old one or a newer one.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>

#include <chrono>
#include <filesystem>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/persistence/game_config.h"
#include "game/persistence/json_text.h"
#include "game/persistence/player_data.h"
#include "game/persistence/record_fields.h"
#include "program.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

template <class T>
T ReadRecord(const fs::path& file) {
    T record{};
    game::RecordRef<T> ref(record);
    EXPECT_NO_THROW(EXPECT_TRUE(game::JsonText::Deserialize(ReadAll(file), ref, file.string())))
        << ReadAll(file);
    return record;
}

std::vector<fs::path> WithSuffix(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(entry.path());
    }
    return found;
}

// Waits until the game has begun its `writes`-th write of a save file (each write starts by
// creating the file's temporary twin), or until a second has passed.
void WaitForWrites(int inotify, int writes) {
    alignas(inotify_event) char buffer[4096];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (writes > 0 && std::chrono::steady_clock::now() < until) {
        pollfd p{inotify, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::read(inotify, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string name = event->len ? event->name : "";
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) --writes;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

TEST(CrashSafety, AGameKilledWhileItSavesKeepsTheOldOrTheNewLevel) {
    storagetest::ScratchFolder scratch;
    // Short levels, so that the saves of every scene change come many times a second.
    const fs::path resources = ShortLevelResources(scratch / "resources", 2.0);
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    ASSERT_GE(::inotify_add_watch(inotify, data.c_str(), IN_CREATE), 0);
    std::mt19937 pick(5);
    std::uniform_int_distribution<int> writesBeforeKill(1, 12);
    std::uniform_int_distribution<int> thenMicros(0, 600);

    int level = 0;
    int cutWrites = 0;  // kills that left a write unfinished
    int rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(12)) {
        ++rounds;
        const Launch launch{{"--headless", "--autoplay", "--max-seconds", "100000", "--seed",
                             std::to_string(rounds), "--data-dir", data.string()},
                            {{"SKYLOCK_RESOURCES", resources.string()}},
                            std::nullopt,
                            scratch / "stderr"};
        const pid_t child = Start(launch);
        // Somewhere in the middle of a write, or just after one.
        WaitForWrites(inotify, writesBeforeKill(pick));
        std::this_thread::sleep_for(std::chrono::microseconds(thenMicros(pick)));
        ::kill(child, SIGKILL);
        const ProgramEnd end = Wait(child, launch.errFile);
        ASSERT_EQ(end.signal, SIGKILL) << "the game ended by itself: " << end.err;
        if (!fs::exists(data / "PlayerData")) {
            ASSERT_EQ(level, 0) << "the player file is gone";
            continue;  // killed before the first save of all
        }
        // A temporary file left over is a write that this kill cut short (the next start
        // clears away what earlier kills left).
        if (!WithSuffix(data, ".tmp").empty()) ++cutWrites;
        ASSERT_TRUE(WithSuffix(data, ".corrupt").empty())
            << "a start found a torn file, round " << rounds;
        const game::PlayerData player = ReadRecord<game::PlayerData>(data / "PlayerData");
        EXPECT_GE(player.Level(), level) << "round " << rounds;
        EXPECT_GE(player.ColumnIndex(), 0);
        EXPECT_LE(player.ColumnIndex(), 11);
        level = player.Level();
        if (fs::exists(data / "GameConfig")) {
            EXPECT_EQ(ReadRecord<game::GameConfig>(data / "GameConfig"), game::GameConfig{});
        }
        if (fs::exists(data / "GameSettingsSave.xml")) {
            pugi::xml_document xml;
            const std::string text = ReadAll(data / "GameSettingsSave.xml");
            EXPECT_TRUE(xml.load_buffer(text.data(), text.size())) << text;
            EXPECT_TRUE(xml.child("SavedData").child("ClearedData")) << text;
        }
        if (::testing::Test::HasFailure()) break;
    }
    // Levels were completed and saved across the kills, so saves were really cut into.
    EXPECT_GT(level, 0);
    std::printf("%d kills, %d of them in the middle of a write; level %d reached\n", rounds,
                cutWrites, level);

    ::close(inotify);
    // A last start, left to end by itself, finds nothing to complain of.
    const ProgramEnd calm =
        RunToEnd({{"--headless", "--max-seconds", "1", "--data-dir", data.string()},
                  {{"SKYLOCK_RESOURCES", resources.string()}},
                  std::nullopt,
                  scratch / "stderr"});
    EXPECT_EQ(calm.exitCode, 0) << calm.err;
    EXPECT_EQ(calm.err.find("unusable"), std::string::npos) << calm.err;
    EXPECT_TRUE(WithSuffix(data, ".tmp").empty()) << "the cut writes' leftovers are still there";
    EXPECT_EQ(ReadRecord<game::PlayerData>(data / "PlayerData").Level(), level);
}

TEST(CrashSafety, AGameKilledWhileTheDonationsAreOfferedKeepsTheLevelItWon) {
    storagetest::ScratchFolder scratch;
    const fs::path resources = ShortLevelResources(scratch / "resources", 1.0);
    for (const int saved : {0, 6}) {
        SCOPED_TRACE("saved level " + std::to_string(saved));
        // The donation window is up for a second of game time, a few milliseconds of a headless
        // run, so on a busy machine the kill may come after the next scene began (it writes the
        // key-value file when the scene ends). Such a round shows nothing and is played again.
        fs::path data;
        bool duringDonations = false;
        for (int round = 0; round < 10 && !duringDonations; ++round) {
            data = scratch / ("data" + std::to_string(saved) + "-" + std::to_string(round));
            fs::create_directories(data);
            if (saved > 0)
                storagetest::Spit(data / "PlayerData", R"({"_level":)" + std::to_string(saved) +
                                                           R"(,"_columnIndex":3})");
            SaveWatch watch(data);
            const Launch launch{{"--headless", "--autoplay", "--max-seconds", "100000", "--seed",
                                 "4", "--data-dir", data.string()},
                                {{"SKYLOCK_RESOURCES", resources.string()}},
                                std::nullopt,
                                scratch / "stderr"};
            const pid_t child = Start(launch);
            const bool won = watch.WaitForLevel(saved + 1, 30.0);
            ::kill(child, SIGKILL);
            const ProgramEnd end = Wait(child, launch.errFile);
            ASSERT_TRUE(won) << "the won level never reached the disk: " << end.err;
            ASSERT_EQ(end.signal, SIGKILL) << end.err;
            duringDonations = !fs::exists(data / "GameSettingsSave.xml");
        }
        // No scene has ended, so the kill came while the first level's donation window was up:
        // the level was saved when it was won, not when the scene changed.
        ASSERT_TRUE(duringDonations) << "every kill came after the next scene began";

        const fs::path report = scratch / "report.json";
        const ProgramEnd next =
            RunToEnd({{"--headless", "--autoplay", "--levels", "1", "--max-seconds", "60",
                       "--data-dir", data.string(), "--report", report.string()},
                      {{"SKYLOCK_RESOURCES", resources.string()}},
                      std::nullopt,
                      scratch / "stderr"});
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_NE(ReadAll(report).find(R"({"level":)" + std::to_string(saved + 1) + ","),
                  std::string::npos)
            << ReadAll(report);
    }
}

}  // namespace
