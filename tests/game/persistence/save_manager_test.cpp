/*
 * Checks that settings pass from the setters through GameSettingsSave.xml and back to the getters
 * unchanged. A setter writes the file at once, so many tests set a value, drop the store held in
 * memory with Restart and read again, which proves that the file alone carries the value. The
 * store behind SaveManager is static and outlives a test, so the fixture resets it before and
 * after each one and gives it a scratch folder. The closing tests drive XmlSave directly on that
 * same folder.
 */
#include <gtest/gtest.h>

#include <locale>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/scratch_folder.h"
#include "game/persistence/save_manager.h"
#include "game/persistence/save_problems.h"
#include "game/persistence/xml_save.h"

using namespace game;
using storagetest::ScratchDataFolder;
using storagetest::Slurp;
using storagetest::Spit;

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    // The folder member is built before this body runs, so the first store made after the reset
    // already works in the scratch folder.
    SaveManagerTest() {
        SaveManager::Reset();
        // A problem is reported once until it is forgotten, so a report from an earlier test could
        // otherwise silence the one a test waits for.
        SaveProblems::Forget();
    }
    // This body runs before the folder member is destroyed, so no store outlives the folder it was
    // made for.
    ~SaveManagerTest() override { SaveManager::Reset(); }
    std::filesystem::path File() const { return folder / "GameSettingsSave.xml"; }
    // A new run of the game: the store starts again from the file.
    static void Restart() { SaveManager::Reset(); }

    ScratchDataFolder folder;
};

TEST_F(SaveManagerTest, TheFirstQuitWritesBothKeysUnderClearedData) {
    SaveManager::SetString(SaveKey::LastQuitGameTime, "03/07/2024 18:05:09");
    SaveManager::SetString(SaveKey::SearchedCard, "None");
    EXPECT_EQ(Slurp(File()),
              "<SavedData>\n"
              "  <ClearedData>\n"
              "    <LastQuitGameTime>03/07/2024 18:05:09</LastQuitGameTime>\n"
              "    <SearchedCard>None</SearchedCard>\n"
              "  </ClearedData>\n"
              "  <UnclearedData />\n"
              "</SavedData>\n");
    Restart();
    // The default differs from the stored text, so a read that missed the file would show.
    EXPECT_EQ(SaveManager::GetString(SaveKey::SearchedCard, "x"), "None");
}

TEST_F(SaveManagerTest, AbsentKeysGiveTheCallersDefault) {
    EXPECT_EQ(SaveManager::GetInt(SaveKey::OpenedTiles), 0);
    EXPECT_EQ(SaveManager::GetInt(SaveKey::OpenedTiles, 12), 12);
    EXPECT_EQ(SaveManager::GetString(SaveKey::Default), "");
    EXPECT_EQ(SaveManager::GetBool(SaveKey::Default, true), true);
    EXPECT_EQ(SaveManager::GetFloat(SaveKey::Default, 1.5f), 1.5f);
    EXPECT_FALSE(engine::Files::Exists(File()));  // reads never create the file
}

TEST_F(SaveManagerTest, UnclearedValuesSurviveAResetButAreNeverRead) {
    // The last argument false sends the value to UnclearedData; left out, as in the next call, it
    // goes to ClearedData.
    SaveManager::SetInt(SaveKey::OpenedTiles, 7, false);
    SaveManager::SetInt(SaveKey::Default, 5);
    EXPECT_NE(Slurp(File()).find("<UnclearedData>\n    <OpenedTiles>7</OpenedTiles>"),
              std::string::npos)
        << Slurp(File());
    // The getters look in the cleared table only: 7 is in the file, yet the caller's 3 comes back.
    EXPECT_EQ(SaveManager::GetInt(SaveKey::OpenedTiles, 3), 3);
    // Drops the cleared entries from memory and file alike and leaves out their element, while the
    // uncleared ones are written back.
    SaveManager::DeleteSave();
    EXPECT_EQ(Slurp(File()),
              "<SavedData>\n"
              "  <UnclearedData>\n"
              "    <OpenedTiles>7</OpenedTiles>\n"
              "  </UnclearedData>\n"
              "</SavedData>\n");
    EXPECT_EQ(SaveManager::GetInt(SaveKey::Default, -1), -1);
    // A later run reads the lone uncleared section into its own table only.
    Restart();
    EXPECT_EQ(SaveManager::GetInt(SaveKey::OpenedTiles, 3), 3);
    // This write makes the store put out the whole file from its tables, so the 7 found below must
    // have been loaded after the restart.
    SaveManager::SetInt(SaveKey::Default, 1);
    EXPECT_NE(Slurp(File()).find("<UnclearedData>\n    <OpenedTiles>7</OpenedTiles>"),
              std::string::npos)
        << Slurp(File());
}

// Regional settings that write "0,5" and group digits.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One group size of three, which repeats: under this locale a plain stream would write 1234567
    // as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(SaveManagerTest, NumbersKeepOneFormWhateverTheRegionalSettings) {
    // The new locale owns the facet and deletes it, so the bare new needs no delete. The global
    // locale belongs to the whole process, hence the copy to put back.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Covers a fraction, a sign with enough digits to group, a value binary cannot hold exactly,
    // an exponent, and 2 to the power 24. Each must come back exactly equal, not just close.
    const float values[] = {0.5f, -1234567.0f, 0.1f, 3.0e-7f, 16777216.0f};
    for (float v : values) {
        SaveManager::SetFloat(SaveKey::Default, v);
        Restart();
        EXPECT_EQ(SaveManager::GetFloat(SaveKey::Default), v);
    }
    // Both writes happen while the comma locale is still in force; only the checks on the text
    // come after it is put back.
    SaveManager::SetFloat(SaveKey::Default, 0.5f);
    SaveManager::SetInt(SaveKey::OpenedTiles, 1234567);
    std::locale::global(previous);
    EXPECT_NE(Slurp(File()).find("<Default>0.5</Default>"), std::string::npos) << Slurp(File());
    EXPECT_NE(Slurp(File()).find("<OpenedTiles>1234567</OpenedTiles>"), std::string::npos);
}

TEST_F(SaveManagerTest, StoredTextsConvertOrGiveTheDefault) {
    struct Case {
        const char* text;
        bool boolean;     // with default false
        int32_t integer;  // with default -1
        float number;     // with default -1
    };
    // White space around a text is ignored and True matches in any case, but the whole text must
    // convert: 12abc gives the default, not 12. 2147483648 is one more than an int32_t holds, so
    // the integer falls back to -1 while the float takes it. 2.5e1 is 25 as a float and no integer
    // at all.
    const Case cases[] = {
        {"True", true, -1, -1},
        {" tRUE\n", true, -1, -1},
        {"FALSE", false, -1, -1},
        {"yes", false, -1, -1},
        {"1", false, 1, 1},
        {" -12 ", false, -12, -12},
        {"+5", false, 5, 5},
        {"12abc", false, -1, -1},
        {"2147483648", false, -1, 2147483648.0f},
        {"-2147483648", false, INT32_MIN, -2147483648.0f},
        {"2.5e1", false, -1, 25},
        {"0,5", false, -1, -1},
        {"", false, -1, -1},
        {"0x10", false, -1, -1},
    };
    for (const Case& c : cases) {
        SaveManager::SetString(SaveKey::Default, c.text);
        EXPECT_EQ(SaveManager::GetBool(SaveKey::Default), c.boolean) << '"' << c.text << '"';
        EXPECT_EQ(SaveManager::GetInt(SaveKey::Default, -1), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(SaveManager::GetFloat(SaveKey::Default, -1), c.number) << '"' << c.text << '"';
    }
    SaveManager::SetBool(SaveKey::SoundActivation, true);
    EXPECT_NE(Slurp(File()).find("<SoundActivation>True</SoundActivation>"), std::string::npos);
    EXPECT_TRUE(SaveManager::GetBool(SaveKey::SoundActivation));
}

TEST_F(SaveManagerTest, AKeyWrittenTwiceHasOneElementWithTheLastText) {
    SaveManager::SetString(SaveKey::SearchedCard, "first");
    SaveManager::SetString(SaveKey::SearchedCard, "second <&> \"quoted\"");
    const std::string file = Slurp(File());
    // The first and last match share a position only when the element is not repeated; the read
    // after the restart shows that it is there.
    EXPECT_EQ(file.find("<SearchedCard>"), file.rfind("<SearchedCard>")) << file;
    Restart();
    EXPECT_EQ(SaveManager::GetString(SaveKey::SearchedCard), "second <&> \"quoted\"");
}

TEST_F(SaveManagerTest, TextsComeBackByteForByteFromTheFile) {
    // An XML parser turns a raw \r\n or a lone \r into \n, so returns survive only if they are
    // written in escaped form. Padding and texts of white space alone are at risk too, since a
    // reader may trim or drop them.
    for (const char* text : {"two\r\nlines", "lone\rreturn", "tab\there", " padded ",
                             "\xc3\xa9t\xc3\xa9", " ", "\r\n"}) {
        SaveManager::SetString(SaveKey::SearchedCard, text);
        Restart();
        EXPECT_EQ(SaveManager::GetString(SaveKey::SearchedCard), text);
    }
    // A return written as a character reference survives the next run's save too.
    Spit(File(), "<SavedData><ClearedData><Default>a&#13;b</Default></ClearedData></SavedData>");
    Restart();
    // Writing another key makes the store write Default again from what it loaded, so the text
    // takes a full trip through reader and writer.
    SaveManager::SetString(SaveKey::SearchedCard, "None");
    Restart();
    EXPECT_EQ(SaveManager::GetString(SaveKey::Default), "a\rb");
    // So does a text that is white space alone once its reference is read.
    Spit(File(), "<SavedData><ClearedData><Default> &#13;</Default></ClearedData></SavedData>");
    Restart();
    SaveManager::SetString(SaveKey::SearchedCard, "None");
    Restart();
    EXPECT_EQ(SaveManager::GetString(SaveKey::Default), " \r");
}

TEST_F(SaveManagerTest, KeysOfAnEarlierRunAreKeptByTheNextRunsWrites) {
    SaveManager::SetString(SaveKey::OpenedTiles, "3");
    Restart();
    // The file is rewritten as a whole, so the store must take in the earlier run's keys before
    // its first write or OpenedTiles would be lost.
    SaveManager::SetString(SaveKey::LastQuitGameTime, "01/01/2025 00:00:00");
    Restart();
    EXPECT_EQ(SaveManager::GetString(SaveKey::OpenedTiles), "3");
    EXPECT_EQ(SaveManager::GetString(SaveKey::LastQuitGameTime), "01/01/2025 00:00:00");
}

TEST_F(SaveManagerTest, ReadsSeeTheFileAsItIsNow) {
    SaveManager::SetInt(SaveKey::Default, 1);
    // Another writer (an earlier version, a hand edit) changes the file behind the store.
    Spit(
        File(),
        "<SavedData><ClearedData><Default> 9 </Default></ClearedData><UnclearedData/></SavedData>");
    // No restart comes first: the getter itself notices the changed file, and 9 replaces the 1
    // held in memory.
    EXPECT_EQ(SaveManager::GetInt(SaveKey::Default), 9);
}

TEST_F(SaveManagerTest, AnUnparsableFileIsKeptAsideAndTheStoreGoesOn) {
    // Empty, cut short, no markup, and well-formed XML under the wrong root are all treated alike.
    const std::string cases[] = {"", "<SavedData><ClearedData><Default>4</Def", "not xml at all",
                                 "<Other />"};
    for (const std::string& bad : cases) {
        // Clears away the previous case's copy, so the one compared below comes from this case.
        std::filesystem::remove(folder / "GameSettingsSave.xml.corrupt");
        Restart();
        SaveProblems::Forget();
        Spit(File(), bad);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveManager::GetInt(SaveKey::Default, 6), 6) << bad;
        // The second read gives the default again but must add no second line to the captured
        // output.
        EXPECT_EQ(SaveManager::GetInt(SaveKey::Default, 6), 6) << bad;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(Slurp(folder / "GameSettingsSave.xml.corrupt"), bad);
        SaveManager::SetInt(SaveKey::Default, 2);
        Restart();
        EXPECT_EQ(SaveManager::GetInt(SaveKey::Default), 2) << bad;
    }
}

TEST_F(SaveManagerTest, AFolderThatCannotBeWrittenIsSaidOnce) {
    Spit(folder / "plain", "x");
    // A plain file stands where a folder would be needed, so the saves folder cannot be created
    // and each write fails.
    engine::DataFolder::Set(folder / "plain" / "saves");
    Restart();
    testing::internal::CaptureStderr();
    SaveManager::SetString(SaveKey::SearchedCard, "None");
    SaveManager::SetString(SaveKey::LastQuitGameTime, "now");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The run goes on with what it holds in memory.
    EXPECT_EQ(SaveManager::GetString(SaveKey::SearchedCard), "None");
}

TEST_F(SaveManagerTest, TheStoreItselfKeepsItsTablesApart) {
    XmlSave save(folder.Path());
    // Without a file a reset leaves memory alone.
    save.SetValue("Kept", "1");
    // With the file gone, DeleteSave has nothing to reset and returns with the table as it was.
    std::filesystem::remove(File());
    save.DeleteSave();
    EXPECT_TRUE(save.HasKey("Kept"));
    // Clearing memory leaves the file alone.
    save.SetValue("Big", "9000000000");
    save.ClearHashTable();
    EXPECT_FALSE(save.HasKey("Big"));
    EXPECT_NE(Slurp(File()).find("<Big>9000000000</Big>"), std::string::npos);
    // The cleared table is filled again from the file only by this explicit load.
    save.Load();
    // Nine thousand million needs more than 32 bits: the 64-bit and double getters return it,
    // while GetInt gives its default rather than a truncated number.
    EXPECT_EQ(save.GetInt64("Big"), 9000000000);
    EXPECT_EQ(save.GetInt("Big"), 0);  // beyond 32 bits
    EXPECT_EQ(save.GetDouble("Big"), 9e9);
    EXPECT_EQ(save.GetString("Absent"), "");
    EXPECT_EQ(save.GetBool("Absent"), false);
    // A key must be able to name an element, or the file would no longer parse.
    for (const char* bad : {"", "1st", "two words", "a<b", "x/y"})
        EXPECT_THROW(save.SetValue(bad, "v"), std::invalid_argument) << bad;
    // Digits, dashes and dots are allowed after the first character, and an empty value still
    // counts as a present key.
    save.SetValue("Fine_name-2.x", "");
    // A second store sees only the file, so finding Big there shows that the refused keys did no
    // damage to it.
    XmlSave reread(folder.Path());
    reread.Load();
    EXPECT_TRUE(reread.HasKey("Fine_name-2.x"));
    EXPECT_TRUE(reread.HasKey("Big"));
}

TEST_F(SaveManagerTest, AClearBeforeTheFirstReadStaysClearedAndKeepsTheUnclearedEntries) {
    {
        XmlSave first(folder.Path());
        first.SetValue("Old", "1");
        first.SetValue("Kept", "2", false);
    }
    XmlSave save(folder.Path());
    // Nothing has been read yet, so the clear has to be remembered: the write that follows must
    // take Kept from the file without bringing Old back.
    save.ClearHashTable();
    save.SetValue("New", "3");
    const std::string file = Slurp(File());
    EXPECT_EQ(file.find("<Old>"), std::string::npos) << file;
    EXPECT_NE(file.find("<New>3</New>"), std::string::npos) << file;
    EXPECT_NE(file.find("<Kept>2</Kept>"), std::string::npos) << file;
    EXPECT_FALSE(save.HasKey("Old"));
}

}  // namespace
