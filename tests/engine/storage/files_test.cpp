#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/scratch_folder.h"

using namespace engine;
using storagetest::ScratchFolder;
using storagetest::Slurp;
using storagetest::Spit;

namespace {

TEST(Files, WritesReplaceTheWholeFileAndLeaveNoTemporaryBehind) {
    ScratchFolder folder;
    const auto file = folder / "Save";
    EXPECT_FALSE(Files::Exists(file));
    Files::WriteAtomically(file, "a much longer first content");
    Files::WriteAtomically(file, std::string("short\0bytes", 11));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_EQ(Files::Read(file), std::string("short\0bytes", 11));
    Files::WriteAtomically(file, "");
    EXPECT_EQ(Files::Read(file), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Files, FailuresAreStorageErrorsNamingTheFile) {
    ScratchFolder folder;
    Spit(folder / "plain", "x");
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string named;
    };
    const auto missing = folder / "missing";
    const auto underFile = folder / "plain" / "Save";  // a file cannot hold files
    const Case cases[] = {
        {"read of a missing file", [&] { Files::Read(missing); }, missing.string()},
        {"write under a file", [&] { Files::WriteAtomically(underFile, "x"); }, underFile.string()},
        {"move of a missing file", [&] { Files::MoveAside(missing, ".corrupt"); },
         missing.string()},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    EXPECT_EQ(Slurp(folder / "plain"), "x");
}

TEST(Files, MovingAsideNeverOverwritesAnEarlierBadFile) {
    ScratchFolder folder;
    const auto file = folder / "PlayerData";
    const char* expected[] = {"PlayerData.corrupt", "PlayerData.corrupt.1", "PlayerData.corrupt.2"};
    for (int i = 0; i < 3; ++i) {
        Spit(file, "bad " + std::to_string(i));
        EXPECT_EQ(Files::MoveAside(file, ".corrupt"), folder / expected[i]);
        EXPECT_FALSE(Files::Exists(file));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slurp(folder / expected[i]), "bad " + std::to_string(i));
}

TEST(Files, DataFolderIsCreatedWhenSet) {
    ScratchFolder folder;
    const auto saved = DataFolder::Path();
    DataFolder::Set(folder / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b"));
    EXPECT_EQ(DataFolder::Path(), folder / "a" / "b");
    DataFolder::Set(saved);
}

// A payload that shows whether it arrived whole: a header with its length and fill byte.
std::string Payload(char fill, size_t size) {
    std::string header = std::string(1, fill) + ":" + std::to_string(size) + ":";
    return header + std::string(size, fill);
}
bool IsWholePayload(const std::string& text) {
    if (text.size() < 4 || text[1] != ':') return false;
    const size_t colon = text.find(':', 2);
    if (colon == std::string::npos) return false;
    const size_t size = std::stoul(text.substr(2, colon - 2));
    return text.size() == colon + 1 + size &&
           text.find_first_not_of(text[0], colon + 1) == std::string::npos;
}

TEST(Files, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
    ScratchFolder folder;
    const auto file = folder / "Save";
    Files::WriteAtomically(file, Payload('a', 1000));
    std::mt19937 pick(7);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Big payloads of changing sizes, so that a torn write would show.
            for (int i = 0;; ++i)
                Files::WriteAtomically(
                    file, Payload(static_cast<char>('b' + i % 20), 40000 + 997 * (i % 50)));
        }
        ::usleep(static_cast<useconds_t>(delayMicros(pick)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string content = Files::Read(file);
        ASSERT_TRUE(IsWholePayload(content))
            << "round " << round << ": " << content.size() << " bytes";
    }
}

}  // namespace
