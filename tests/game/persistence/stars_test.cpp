#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/scratch_folder.h"
#include "game/persistence/json_writer_reader.h"
#include "game/persistence/save_problems.h"
#include "game/persistence/stars.h"

using namespace game;
using storagetest::ScratchDataFolder;
using storagetest::Slurp;
using storagetest::Spit;

namespace {

// A file of `count` levels without a star.
std::string ManyLevels(size_t count) {
    std::string levels;
    for (size_t i = 0; i < count; ++i) levels += i ? ",0" : "0";
    return R"({"_levels":[)" + levels + R"(],"_total":0})";
}

class StarsTest : public ::testing::Test {
protected:
    StarsTest() { SaveProblems::Forget(); }

    std::filesystem::path File() const { return folder / "Stars"; }

    ScratchDataFolder folder;
    JsonWriterReader writerReader;
};

// No file is no star anywhere and writes nothing; a level's stars are written, at once, only
// when they beat what that level had, and the sum follows. The next store reads it all.
TEST_F(StarsTest, OnlyMoreStarsThanALevelHadAreWrittenAndTheNextStoreReadsThem) {
    {
        StarsStore stars(writerReader);
        EXPECT_EQ(stars.Total(), 0);
        EXPECT_EQ(stars.Of(0), 0);
        EXPECT_EQ(stars.Path(), folder.Path().string() + "/Stars");
        EXPECT_FALSE(stars.Offer(0, 0));
        EXPECT_FALSE(engine::Files::Exists(File()));

        struct Step {
            int32_t level, stars;
            bool better;
            const char* file;
        };
        const Step steps[] = {
            {0, 2, true, R"({"_levels":[2],"_total":2})"},
            {0, 2, false, R"({"_levels":[2],"_total":2})"},  // a tie is no better
            {0, 1, false, R"({"_levels":[2],"_total":2})"},
            {2, 3, true, R"({"_levels":[2,0,3],"_total":5})"},  // a level skipped has none
            {0, 3, true, R"({"_levels":[3,0,3],"_total":6})"},
            {1, 9, true, R"({"_levels":[3,3,3],"_total":9})"},  // held at three
            {-1, 3, false, R"({"_levels":[3,3,3],"_total":9})"},
            {100000, 3, false, R"({"_levels":[3,3,3],"_total":9})"},  // past what is kept
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(std::to_string(s.level) + " " + std::to_string(s.stars));
            EXPECT_EQ(stars.Offer(s.level, s.stars), s.better);
            EXPECT_EQ(Slurp(File()), s.file);
        }
        EXPECT_EQ(stars.Of(1), 3);
        EXPECT_EQ(stars.Of(7), 0);
    }
    StarsStore next(writerReader);
    EXPECT_EQ(next.Total(), 9);
    EXPECT_EQ(next.Of(2), 3);
}

TEST_F(StarsTest, ABadFileIsSaidOnceKeptAsideAndNoLevelHasStars) {
    const std::string cases[] = {
        "",                                           // empty
        R"({"_levels":[3,2],"_tot)",                  // truncated
        "[3,2]",                                      // not an object
        R"({"_levels":"3,2","_total":5})",            // a member of the wrong kind
        R"({"_levels":[3,"2"],"_total":5})",          // an element of the wrong kind
        R"({"_levels":[3,4],"_total":7})",            // more stars than a level has
        R"({"_levels":[3,-1],"_total":2})",           // below none
        R"({"_levels":[3,2],"_total":9})",            // a sum that is not the levels'
        R"({"_levels":[3,2],"_total":-2147483648})",  // nor anything like it
        ManyLevels(LevelStars::MaxLevels + 1),        // more levels than are kept
        std::string(2u << 20, '['),                   // longer than any save file
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad.substr(0, 40));
        std::filesystem::remove(folder / "Stars.corrupt");
        Spit(File(), bad);
        SaveProblems::Forget();
        testing::internal::CaptureStderr();
        StarsStore stars(writerReader);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(stars.Total(), 0);
        EXPECT_EQ(stars.Of(0), 0);
        EXPECT_TRUE(Slurp(folder / "Stars.corrupt") == bad);
        EXPECT_EQ(Slurp(File()), R"({"_levels":[],"_total":0})");
        EXPECT_NE(said.find("Stars"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // Members it does not know lose nothing: what it holds is used, and the file is kept aside
    // as it was and written again as the game writes it.
    std::filesystem::remove(folder / "Stars.corrupt");
    Spit(File(), R"({"extra":[1],"_levels":[1,2],"_total":3})");
    EXPECT_EQ(StarsStore(writerReader).Total(), 3);
    EXPECT_EQ(Slurp(folder / "Stars.corrupt"), R"({"extra":[1],"_levels":[1,2],"_total":3})");
    EXPECT_EQ(Slurp(File()), R"({"_levels":[1,2],"_total":3})");
}

}  // namespace
