/*
 * Checks how progress and configuration reach the disk and come back, by building stores over a
 * scratch data folder and comparing the files byte for byte. A store reads both files as it is
 * constructed, creates the absent ones and moves aside whatever is not in the game's own form,
 * reporting it on stderr. Later tests make the folder unwritable, kill a saving process and feed
 * in a corpus of JSON inputs. What has been reported is remembered beyond a single store, so tests
 * that count messages depend on it being forgotten first. The last test covers the list helper,
 * which works on strings alone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/scratch_folder.h"
#include "game/persistence/json_helper.h"
#include "game/persistence/json_writer_reader.h"
#include "game/persistence/save_file_error.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_problems.h"

using namespace game;
using storagetest::ScratchDataFolder;
using storagetest::Slurp;
using storagetest::Spit;

namespace {

// Both records at their defaults, exactly as the game writes them: no spaces, members in a fixed
// order, and a whole float with its ".0". A change to any of these breaks the byte comparisons
// below.
constexpr const char* FreshPlayer = R"({"_level":0,"_columnIndex":0})";
constexpr const char* FreshConfig =
    R"({"MusicOn":1,"SoundsOn":1,"MusicVolume":1.0,"SoundsVolume":1.0})";

class SaveLoadServiceTest : public ::testing::Test {
protected:
    // A problem is said once and then stays silent, even for a new store. Forgetting here keeps
    // one test's report from silencing the next.
    SaveLoadServiceTest() { SaveProblems::Forget(); }

    std::filesystem::path PlayerFile() const { return folder / "PlayerData"; }
    std::filesystem::path ConfigFile() const { return folder / "GameConfig"; }

    // Being a fixture member, the scratch folder is in place before any test body builds a store,
    // so the stores read and write there.
    ScratchDataFolder folder;
    JsonWriterReader writerReader;
};

TEST_F(SaveLoadServiceTest, FirstRunCreatesBothFilesByteForByte) {
    SaveLoadService store(writerReader);
    EXPECT_EQ(Slurp(PlayerFile()), FreshPlayer);
    EXPECT_EQ(std::string(FreshPlayer).size(), 29u);
    EXPECT_EQ(Slurp(ConfigFile()), FreshConfig);
    EXPECT_EQ(store.PlayerData(), PlayerData{});
    EXPECT_EQ(store.GameConfig(), GameConfig{});
    EXPECT_EQ(store.PlayerDataPath(), folder.Path().string() + "/PlayerData");
    EXPECT_TRUE(store.IsSaveFileExist(store.GameConfigDataPath()));
}

TEST_F(SaveLoadServiceTest, AMissingFileNeverCostsTheOtherItsContent) {
    // `present` names the one file written beforehand; the other is missing and must come out with
    // its defaults. `player` and `config` are what the store should then hold.
    struct Case {
        const char* present;  // "player" or "config"
        std::string content;
        PlayerData player;
        GameConfig config;
    };
    const Case cases[] = {
        {"player", R"({"_level":3,"_columnIndex":5})", {3, 5}, {}},
        {"config",
         R"({"MusicOn":0,"SoundsOn":1,"MusicVolume":0.5,"SoundsVolume":1.0})",
         {},
         {0, 1, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        // The previous round left both files behind, so both go before one is written.
        std::filesystem::remove(PlayerFile());
        std::filesystem::remove(ConfigFile());
        const bool player = std::string(c.present) == "player";
        Spit(player ? PlayerFile() : ConfigFile(), c.content);
        SaveLoadService store(writerReader);
        // The file that was there keeps its bytes, which shows that creating the other one does
        // not rewrite it.
        EXPECT_EQ(Slurp(player ? PlayerFile() : ConfigFile()), c.content) << c.present;
        EXPECT_EQ(Slurp(player ? ConfigFile() : PlayerFile()), player ? FreshConfig : FreshPlayer)
            << c.present;
        EXPECT_EQ(store.PlayerData(), c.player) << c.present;
        EXPECT_EQ(store.GameConfig(), c.config) << c.present;
    }
}

TEST_F(SaveLoadServiceTest, SavedProgressIsWhatTheNextStoreReads) {
    {
        SaveLoadService store(writerReader);
        store.PlayerData().SetLevel(store.PlayerData().Level() + 4);
        store.PlayerData().SetColumnIndex(11);
        // 0.1 has no exact float, so this checks that it is written as the short "0.1" and still
        // reads back as the very same float.
        store.GameConfig().MusicVolume = 0.1f;
        store.SaveAllData();
        // Saving unchanged data a second time must give the same bytes.
        const std::string first = Slurp(PlayerFile()) + Slurp(ConfigFile());
        store.SaveAllData();
        EXPECT_EQ(Slurp(PlayerFile()) + Slurp(ConfigFile()), first);
    }
    EXPECT_EQ(Slurp(PlayerFile()), R"({"_level":4,"_columnIndex":11})");
    EXPECT_EQ(Slurp(ConfigFile()),
              R"({"MusicOn":1,"SoundsOn":1,"MusicVolume":0.1,"SoundsVolume":1.0})");
    SaveLoadService next(writerReader);
    EXPECT_EQ(next.PlayerData().Level(), 4);
    EXPECT_EQ(next.GameConfig().MusicVolume, 0.1f);
    // Loading again replaces what is in memory with the file.
    next.PlayerData().SetLevel(9);
    next.LoadAllData();
    EXPECT_EQ(next.PlayerData().Level(), 4);
}

TEST_F(SaveLoadServiceTest, KnownMembersLoadWhateverElseTheFileHoldsAndTheFileIsKeptAside) {
    // Spaces, a line break, a nested unknown member and swapped order, all valid JSON. Members are
    // matched by name, so level 7 and column 2 still land in the right places.
    const std::string player = " {\"extra\":[1,{\"a\":2}],\"_columnIndex\":2,\n\"_level\":7} ";
    // 2.5e-1 is 0.25 in exponent form; SoundsOn and MusicVolume are left out.
    const std::string config = R"({"SoundsVolume":2.5e-1,"MusicOn":0})";
    Spit(PlayerFile(), player);
    Spit(ConfigFile(), config);
    SaveProblems::Forget();
    testing::internal::CaptureStderr();
    SaveLoadService store(writerReader);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.PlayerData(), (PlayerData{7, 2}));
    // A member the file lacks keeps its default.
    EXPECT_EQ(store.GameConfig(), (GameConfig{0, 1, 1.0f, 0.25f}));
    // Neither is as the game writes it: each is kept as it was, said once, and written anew
    // with what was read.
    EXPECT_EQ(Slurp(folder / "PlayerData.corrupt"), player);
    EXPECT_EQ(Slurp(folder / "GameConfig.corrupt"), config);
    EXPECT_EQ(Slurp(PlayerFile()), R"({"_level":7,"_columnIndex":2})");
    EXPECT_EQ(Slurp(ConfigFile()),
              R"({"MusicOn":0,"SoundsOn":1,"MusicVolume":1.0,"SoundsVolume":0.25})");
    EXPECT_NE(said.find("'extra' is not a member of its record"), std::string::npos) << said;
    EXPECT_NE(said.find("'SoundsOn' is missing"), std::string::npos) << said;
    // One line per file and not per fault: the configuration lacks two members and still gets a
    // single line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

// A bad file is refused whole. Several cases hold a readable level of 3, yet play starts at 0 and
// not at 3, so nothing is salvaged from a record that fails. The case of 4294967296 would become 0
// if cut to 32 bits, which the level check could not tell from a refusal; the copy kept aside
// does.
TEST_F(SaveLoadServiceTest, ABadPlayerFileIsKeptAsideAndPlayStartsAtLevelZero) {
    const std::string cases[] = {
        "",                                        // empty
        R"({"_level":3,"_colu)",                   // truncated
        R"({"_level":3,"_columnIndex":5)",         // truncated before the end
        "\xEF\xBB\xBF",                            // nothing but a byte-order mark
        "[3,5]",                                   // not an object
        R"({"level":3})",                          // none of the record's members
        R"({"_level":"three","_columnIndex":5})",  // a member of the wrong kind
        R"({"_level":3.5,"_columnIndex":5})",
        R"({"_level":4294967296,"_columnIndex":0})",  // beyond 32 bits
    };
    for (const std::string& bad : cases) {
        // Without this, a copy left by the previous case could stand in for one this case failed
        // to make.
        std::filesystem::remove(folder / "PlayerData.corrupt");
        Spit(PlayerFile(), bad);
        // Each case expects its own line on stderr, so the previous case's report has to be
        // forgotten.
        SaveProblems::Forget();
        testing::internal::CaptureStderr();
        SaveLoadService store(writerReader);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.PlayerData().Level(), 0) << bad;
        EXPECT_EQ(Slurp(folder / "PlayerData.corrupt"), bad);
        EXPECT_EQ(Slurp(PlayerFile()), FreshPlayer) << bad;
        EXPECT_NE(said.find("PlayerData"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(SaveLoadServiceTest, AnUnreadableFileIsKeptAsideToo) {
    // A folder in the file's place is moved aside whole, with its contents, and a fresh file takes
    // its name.
    std::filesystem::create_directory(PlayerFile());  // exists, but reading it fails
    Spit(PlayerFile() / "inside", "kept");
    Spit(ConfigFile(), R"({"MusicVolume":"loud"})");
    testing::internal::CaptureStderr();
    SaveLoadService store(writerReader);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Slurp(folder / "PlayerData.corrupt" / "inside"), "kept");
    EXPECT_EQ(Slurp(folder / "GameConfig.corrupt"), R"({"MusicVolume":"loud"})");
    EXPECT_EQ(Slurp(PlayerFile()), FreshPlayer);
    EXPECT_EQ(Slurp(ConfigFile()), FreshConfig);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("MusicVolume"), std::string::npos) << said;
}

// Covers two stores, two files and repeated saves, all failing for the same reason, and expects
// one line in total. The level set in memory stays at 2 although it never reaches the disk.
TEST_F(SaveLoadServiceTest, AFolderThatCannotBeWrittenIsSaidOnceAndPlayGoesOn) {
    Spit(folder / "plain", "x");
    engine::DataFolder::Set(folder / "plain" / "saves");  // under a file: nothing can be made
    testing::internal::CaptureStderr();
    {
        SaveLoadService store(writerReader);
        EXPECT_EQ(store.PlayerData(), PlayerData{});
        store.PlayerData().SetLevel(2);
        store.SaveAllData();
        store.SaveAllData();
        EXPECT_EQ(store.PlayerData().Level(), 2);
    }
    // A second store meets the same failure and must add nothing to what the first one said.
    SaveLoadService again(writerReader);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("progress cannot be saved"), std::string::npos) << said;
}

TEST_F(SaveLoadServiceTest, AStoreKilledWhileSavingAlwaysLeavesALoadableFile) {
    // A fixed seed, so a run repeats the same delays; the moment of the kill still varies with
    // scheduling.
    std::mt19937 pick(11);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    for (int round = 0; round < 120; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveLoadService store(writerReader);
            // The loop has no end on purpose: the child must never return into the test and run
            // the parent's checks. SIGKILL cannot be caught, so it also gets no chance to tidy up
            // or finish a write.
            for (int level = 1;; ++level) {
                store.PlayerData().SetLevel(level);
                store.SaveAllData();
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicros(pick)));
        ::kill(child, SIGKILL);
        // Waiting for the child to be gone means nothing is still writing when the files are read,
        // and leaves no zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        for (const auto& file : {PlayerFile(), ConfigFile()}) {
            if (!engine::Files::Exists(file)) continue;  // killed before the first write
            PlayerData player;
            GameConfig config;
            RecordRef<PlayerData> p(player);
            RecordRef<GameConfig> g(config);
            // The two wrappers are different types, so one branch is cast to the interface to give
            // the conditional a common type.
            IRecord& record = file == PlayerFile() ? static_cast<IRecord&>(p) : g;
            std::string unlike;
            EXPECT_NO_THROW(EXPECT_TRUE(writerReader.ReadRecord(file.string(), record, unlike)))
                << "round " << round;
            // `unlike` says how a file differs from the game's own form. Empty means the file is
            // not just readable but exactly what a finished save writes.
            EXPECT_EQ(unlike, "") << "round " << round;
        }
    }
    // The folder is shared by the rounds, so each new child loads what the last one left. Had any
    // of them found a damaged player file, it would have moved it aside here.
    EXPECT_FALSE(engine::Files::Exists(folder / "PlayerData.corrupt"));
}

// Feeds the inputs of a JSON parser test suite to the store as the player file. Valid or not, none
// is a player record, so the store must be built without throwing, hold the defaults, keep the
// input aside byte for byte and write a fresh file.
TEST_F(SaveLoadServiceTest, WhateverThePlayerFileHoldsTheStoreAnswersWithARecord) {
    const std::filesystem::path corpus = SKYLOCK_CORPORA_DIR "/json-test-suite/test_parsing";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        const std::string content = Slurp(entry.path());
        std::filesystem::remove(folder / "PlayerData.corrupt");
        Spit(PlayerFile(), content);
        // Captured only to keep the output quiet; the text is dropped. Problems are not forgotten
        // between inputs, since keeping a file aside must not depend on whether anything is said.
        testing::internal::CaptureStderr();
        // Held in an optional so that it can be built inside the check and used after it. If the
        // constructor throws, it stays empty and the loop goes on to the next input.
        std::optional<SaveLoadService> store;
        EXPECT_NO_THROW(store.emplace(writerReader)) << name;
        testing::internal::GetCapturedStderr();
        if (!store) continue;
        ++checked;
        const bool keptAside = engine::Files::Exists(folder / "PlayerData.corrupt");
        // None of these inputs is a player record, and invalid JSON never loads.
        EXPECT_TRUE(keptAside) << name;
        if (keptAside) {
            EXPECT_EQ(Slurp(folder / "PlayerData.corrupt"), content) << name;
            EXPECT_EQ(Slurp(PlayerFile()), FreshPlayer) << name;
            EXPECT_EQ(store->PlayerData(), PlayerData{}) << name;
        }
    }
    // An empty corpus folder would otherwise pass without checking anything.
    EXPECT_GT(checked, 0);
}

// A record made for the list tests, with a string, a float and a nested list. The order of the
// visits is the order of the members in the JSON, and the same VisitFields serves writing and
// reading.
struct Score {
    std::string name;
    float points = 0;
    std::vector<int32_t> marks;
    void VisitFields(IFieldVisitor& v) {
        VisitField(v, "name", name);
        VisitField(v, "points", points);
        VisitField(v, "marks", marks);
    }
    friend bool operator==(const Score&, const Score&) = default;
};

TEST(JsonHelper, ListsTravelWrappedInItems) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int32_t>{1, -2}), R"({"Items":[1,-2]})");
    // std::vector<bool> hands out proxies instead of references to its elements, so it is tried
    // separately from the other lists.
    EXPECT_EQ(JsonHelper::ToJson(std::vector<bool>{true}), R"({"Items":[true]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int32_t>{}), R"({"Items":[]})");
    // Picks a quote that needs escaping, a float with no exact value, an empty string and an empty
    // nested list, and expects them all back unchanged.
    const std::vector<Score> scores{{"a\"b", 0.1f, {1, 2}}, {"", 2.0f, {}}};
    const std::string text = JsonHelper::ToJson(scores);
    EXPECT_EQ(
        text,
        R"({"Items":[{"name":"a\"b","points":0.1,"marks":[1,2]},{"name":"","points":2.0,"marks":[]}]})");
    EXPECT_EQ(JsonHelper::FromJson<Score>(text), scores);
    const std::string pretty = JsonHelper::ToJson(scores, true);
    EXPECT_NE(pretty.find("\n    \"Items\""), std::string::npos) << pretty;
    EXPECT_EQ(JsonHelper::FromJson<Score>(pretty), scores);
    // Empty text is an empty list and not an error, whereas one bad element, or Items that is not
    // a list, fails the whole read.
    EXPECT_TRUE(JsonHelper::FromJson<float>("").empty());
    EXPECT_THROW(JsonHelper::FromJson<int32_t>(R"({"Items":[1,"x"]})"), SaveFileError);
    EXPECT_THROW(JsonHelper::FromJson<int32_t>(R"({"Items":{}})"), SaveFileError);
    // 3e400 is beyond the range of a float and even of a double; it must throw and not turn into
    // infinity.
    EXPECT_THROW(JsonHelper::FromJson<float>(R"({"Items":[3e400]})"), SaveFileError);
}

}  // namespace
