#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/scratch_folder.h"
#include "game/persistence/best_score.h"
#include "game/persistence/json_writer_reader.h"
#include "game/persistence/save_problems.h"

using namespace game;
using storagetest::ScratchDataFolder;
using storagetest::Slurp;
using storagetest::Spit;

namespace {

class BestScoreTest : public ::testing::Test {
protected:
    BestScoreTest() { SaveProblems::Forget(); }

    std::filesystem::path File() const { return folder / "BestScore"; }

    ScratchDataFolder folder;
    JsonWriterReader writerReader;
};

// No file is a best of 0 and writes nothing; only a score that beats the best is written, at
// once, and the next store reads it.
TEST_F(BestScoreTest, OnlyAScoreThatBeatsTheBestIsWrittenAndTheNextStoreReadsIt) {
    {
        BestScoreStore best(writerReader);
        EXPECT_EQ(best.Points(), 0);
        EXPECT_EQ(best.Path(), folder.Path().string() + "/BestScore");
        EXPECT_FALSE(best.Offer(0));
        EXPECT_FALSE(engine::Files::Exists(File()));
        EXPECT_TRUE(best.Offer(74));
        EXPECT_EQ(Slurp(File()), R"({"_points":74})");
        EXPECT_FALSE(best.Offer(74));  // a tie is no new best
        EXPECT_FALSE(best.Offer(12));
        EXPECT_EQ(best.Points(), 74);
        EXPECT_EQ(Slurp(File()), R"({"_points":74})");
    }
    BestScoreStore next(writerReader);
    EXPECT_EQ(next.Points(), 74);
    EXPECT_TRUE(next.Offer(2147483647));
    EXPECT_EQ(BestScoreStore(writerReader).Points(), 2147483647);
}

TEST_F(BestScoreTest, ABadFileIsSaidOnceKeptAsideAndTheBestStartsAtZero) {
    const std::string cases[] = {
        "",                          // empty
        R"({"_points":7)",           // truncated
        "[74]",                      // not an object
        R"({"_points":"74"})",       // a member of the wrong kind
        R"({"_points":-3})",         // below zero
        R"({"_points":1e12})",       // beyond 32 bits
        std::string(2u << 20, '{'),  // longer than any save file
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad.substr(0, 40));
        std::filesystem::remove(folder / "BestScore.corrupt");
        Spit(File(), bad);
        SaveProblems::Forget();
        testing::internal::CaptureStderr();
        BestScoreStore best(writerReader);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(best.Points(), 0);
        EXPECT_TRUE(Slurp(folder / "BestScore.corrupt") == bad);
        EXPECT_EQ(Slurp(File()), R"({"_points":0})");
        EXPECT_NE(said.find("BestScore"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // Members it does not know are no damage: the best is read, and the file kept aside.
    std::filesystem::remove(folder / "BestScore.corrupt");
    Spit(File(), R"({"extra":[1],"_points":9})");
    EXPECT_EQ(BestScoreStore(writerReader).Points(), 9);
    EXPECT_EQ(Slurp(folder / "BestScore.corrupt"), R"({"extra":[1],"_points":9})");
    EXPECT_EQ(Slurp(File()), R"({"_points":9})");
}

}  // namespace
