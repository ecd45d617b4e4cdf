#include <gtest/gtest.h>

#include "engine/render/motion_preference.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/scratch_folder.h"
#include "game/persistence/json_writer_reader.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_problems.h"

using namespace game;
using storagetest::ScratchDataFolder;
using storagetest::Slurp;
using storagetest::Spit;

namespace {

class MotionSettingTest : public ::testing::Test {
protected:
    MotionSettingTest() { SaveProblems::Forget(); }
    ~MotionSettingTest() override { engine::MotionPreference::SetSystemPrefersReduced(false); }

    std::filesystem::path File() const { return folder / "MotionSetting"; }

    ScratchDataFolder folder;
    JsonWriterReader writerReader;
};

// Until the player presses the switch there is no file and the system's preference holds;
// a press writes the choice at once, and from then on the choice holds whatever the system
// prefers.
TEST_F(MotionSettingTest, TheSystemsPreferenceHoldsUntilThePlayerChoosesAndTheChoiceIsKept) {
    for (const bool system : {false, true}) {
        SCOPED_TRACE(system ? "the system prefers less motion" : "the system has no preference");
        std::filesystem::remove(File());
        engine::MotionPreference::SetSystemPrefersReduced(system);
        MotionSettingStore store(writerReader);
        EXPECT_EQ(store.Reduced(), system);
        EXPECT_FALSE(store.IsChosen());
        EXPECT_FALSE(engine::Files::Exists(File()));

        store.SetReduced(!system);
        EXPECT_EQ(store.Reduced(), !system);
        EXPECT_EQ(Slurp(File()),
                  !system ? R"({"_reducedMotion":true})" : R"({"_reducedMotion":false})");
        const MotionSettingStore next(writerReader);
        EXPECT_TRUE(next.IsChosen());
        EXPECT_EQ(next.Reduced(), !system);
    }
}

// A damaged file is said once, kept aside as it was, and motion is full again.
TEST_F(MotionSettingTest, ABadFileIsSaidOnceKeptAsideAndMotionIsFull) {
    Spit(File(), "{\"_reducedMotion\":tru");
    testing::internal::CaptureStderr();
    const MotionSettingStore store(writerReader);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.Reduced());
    EXPECT_EQ(Slurp(folder / "MotionSetting.corrupt"), "{\"_reducedMotion\":tru");
    EXPECT_NE(said.find("MotionSetting"), std::string::npos) << said;
}

}  // namespace
