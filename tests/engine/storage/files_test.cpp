/*
 * Runs the storage code against a real file system and checks the results by other means. A test
 * makes a scratch folder, plants files, links or FIFOs in it with plain streams and system calls,
 * calls the storage functions, and then looks at the bytes and entry types that are left. The
 * crash and concurrency cases fork child processes, and there the content describes itself, so
 * that a reader can tell a whole write from a mixed or cut one. The written hook, the data folder
 * and the alarm belong to the whole process, so the tests that set them also put them back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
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
    // The long content goes first: an overwrite in place without truncation would leave its tail
    // behind the shorter one.
    Files::WriteAtomically(file, "a much longer first content");
    // The explicit length keeps the zero byte in the middle: 5 + 1 + 5 = 11 bytes. Without it the
    // string would end at "short".
    Files::WriteAtomically(file, std::string("short\0bytes", 11));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_EQ(Files::Read(file), std::string("short\0bytes", 11));
    Files::WriteAtomically(file, "");
    EXPECT_EQ(Files::Read(file), "");
    // The single entry is Save itself; a temporary left by one of the three writes would raise the
    // count.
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
        // Text that the error message has to contain.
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
    // Another exception type is not caught here and fails the test as well, so the type of the
    // error is checked along with its text.
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // The refused write used "plain" as if it were a folder; its content must have survived that.
    EXPECT_EQ(Slurp(folder / "plain"), "x");
}

// A browser keeps its save folder in a copy that must hear of every change that completed.
TEST(Files, TheWrittenHookHearsOfEachCompletedChangeAndOfNoFailedOne) {
    ScratchFolder folder;
    std::vector<std::filesystem::path> heard;
    // The hook holds a reference to the local vector, so it has to be unset before this test
    // returns.
    Files::SetWrittenHook([&](const std::filesystem::path& changed) { heard.push_back(changed); });
    Files::WriteAtomically(folder / "Save", "x");
    Files::MoveAside(folder / "Save", ".corrupt");
    // Save.corrupt is a regular file by now, so nothing can be written beneath it.
    EXPECT_THROW(Files::WriteAtomically(folder / "Save.corrupt" / "Save", "x"), StorageError);
    EXPECT_THROW(Files::MoveAside(folder / "missing", ".corrupt"), StorageError);
    // A null hook switches the reports off; the write after it must go unheard.
    Files::SetWrittenHook(nullptr);
    Files::WriteAtomically(folder / "Save", "y");
    // The hook is given the folder in which the change happened, not the file. Two entries stand
    // for the successful write and the successful move; the two failures add none.
    const std::vector<std::filesystem::path> expected{folder.Path(), folder.Path()};
    EXPECT_EQ(heard, expected);
}

TEST(Files, MovingAsideNeverOverwritesAnEarlierBadFile) {
    ScratchFolder folder;
    const auto file = folder / "PlayerData";
    // The plain suffix is used while it is free, then a number counting from 1 is added.
    const char* expected[] = {"PlayerData.corrupt", "PlayerData.corrupt.1", "PlayerData.corrupt.2"};
    for (int i = 0; i < 3; ++i) {
        Spit(file, "bad " + std::to_string(i));
        // The returned path is the name that was picked, which a caller cannot know beforehand
        // when earlier bad files exist.
        EXPECT_EQ(Files::MoveAside(file, ".corrupt"), folder / expected[i]);
        EXPECT_FALSE(Files::Exists(file));
    }
    // Reading all three back at the end shows that a later move did not replace an earlier file.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slurp(folder / expected[i]), "bad " + std::to_string(i));
}

TEST(Files, DataFolderIsCreatedWhenSet) {
    ScratchFolder folder;
    // The data folder is shared by the whole process, so the old one is kept here and set again at
    // the end.
    const auto saved = DataFolder::Path();
    // Neither "a" nor "b" exists yet, so the missing parent has to be created too.
    DataFolder::Set(folder / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "b"));
    EXPECT_EQ(DataFolder::Path(), folder / "a" / "b");
    DataFolder::Set(saved);
}

// A payload that shows whether it arrived whole: a header with its length and fill byte.
std::string Payload(char fill, size_t size) {
    // Payload('a', 3) gives "a:3:aaa".
    std::string header = std::string(1, fill) + ":" + std::to_string(size) + ":";
    return header + std::string(size, fill);
}
// Checks a text against its own header. For "b:3:bbb" the second colon is at index 3, so the
// length must be 3 + 1 + 3 = 7, and the rest must be all 'b'. A cut file fails on the length, and
// a mix of two payloads of equal length fails on the fill byte.
bool IsWholePayload(const std::string& text) {
    // The shortest whole payload is "a:0:", four characters; this check also makes the access to
    // text[1] valid.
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
    // The first child may be killed before it finishes a write, so a whole payload has to be there
    // already.
    Files::WriteAtomically(file, Payload('a', 1000));
    // The fixed seed repeats the same delays from run to run; where in a write the kill lands
    // still depends on scheduling.
    std::mt19937 pick(7);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The loop has no end of its own: the parent's SIGKILL stops it, and as that signal cannot
        // be caught, the child runs no cleanup. The fill goes from 'b' to 'u' and the size from
        // 40000 to 40000 + 997 * 49 = 88853.
        if (child == 0) {
            // Big payloads of changing sizes, so that a torn write would show.
            for (int i = 0;; ++i)
                Files::WriteAtomically(
                    file, Payload(static_cast<char>('b' + i % 20), 40000 + 997 * (i % 50)));
        }
        ::usleep(static_cast<useconds_t>(delayMicros(pick)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone before the file is read, and leaves no
        // zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        // The entries of the folder are not counted in this test, since a killed writer may leave
        // its temporary file there.
        const std::string content = Files::Read(file);
        ASSERT_TRUE(IsWholePayload(content))
            << "round " << round << ": " << content.size() << " bytes";
    }
}

// Two programs writing one file at once (each with its own temporary files) both succeed,
// and a reader meanwhile only ever sees one whole content or the other.
TEST(Files, WritersOfOneFileNeverShareATemporaryFile) {
    ScratchFolder folder;
    const auto file = folder / "PlayerData";
    // The reader below may run before either child has written, and must find a whole file even
    // then.
    Files::WriteAtomically(file, Payload('a', 100));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        // A child leaves through _exit on both paths. Returning would run the destructor of its
        // copy of the scratch folder, which deletes the files under the other processes, and would
        // go on with the remaining tests.
        if (writers[w] == 0) {
            try {
                for (int i = 0; i < 300; ++i)
                    Files::WriteAtomically(file, Payload(static_cast<char>('b' + w), 3000 + i));
            } catch (const StorageError&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
    }
    int torn = 0;
    // The start value 2 just lets the loop begin; the count is taken anew in each pass.
    for (int running = 2; running > 0;) {
        // Torn reads are counted instead of asserted: a failed ASSERT would leave the test and
        // remove the folder while the writers still run.
        if (!IsWholePayload(Files::Read(file))) ++torn;
        running = 0;
        // With WNOHANG, waitpid returns 0 for a child that has not ended, so the sum is the number
        // of writers still running.
        for (pid_t writer : writers) running += ::waitpid(writer, nullptr, WNOHANG) == 0;
        if (running == 0) break;
    }
    EXPECT_EQ(torn, 0);
    for (pid_t writer : writers) {
        int status = 0;
        ::waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Something other than a regular file at a save file's name is never opened in a way that
// could wait, never followed and never replaced.
TEST(Files, ANameThatIsNoRegularFileIsNeitherReadNorReplaced) {
    ::alarm(20);  // a read that waits on a FIFO would hang here: end the test instead
    ScratchFolder folder;
    // The target of one of the links below; a write that followed the link would change it.
    Spit(folder / "elsewhere", "the player's other file");
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        // The words for this kind of entry that the refusal must contain.
        const char* kind;
    };
    const Case cases[] = {
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
        {"a link to a file",
         [&](const auto& p) { std::filesystem::create_symlink(folder / "elsewhere", p); },
         "a symbolic link"},
        {"a link to nothing",
         [&](const auto& p) { std::filesystem::create_symlink(folder / "nothing", p); },
         "a symbolic link"},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / (std::string("Save of ") + c.name);
        c.make(file);
        // symlink_status looks at the name itself; status would follow a link and report the type
        // of its target.
        const auto before = std::filesystem::symlink_status(file).type();
        // This holds for the link to nothing as well, where std::filesystem::exists would say
        // false.
        EXPECT_TRUE(Files::Exists(file));
        // The read goes first, while no write has touched the entry yet.
        for (const bool write : {false, true}) {
            try {
                if (write)
                    Files::WriteAtomically(file, "new");
                else
                    Files::Read(file);
                ADD_FAILURE() << (write ? "written" : "read");
            } catch (const StorageError& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
                EXPECT_NE(std::string(e.what()).find(c.kind), std::string::npos) << e.what();
            }
        }
        // The same type as before means that the write did not rename a regular file over the
        // entry.
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
        // Unlike reading and writing, moving aside works for these kinds: the entry itself gets
        // the new name.
        EXPECT_EQ(Files::MoveAside(file, ".corrupt").filename().string(),
                  file.filename().string() + ".corrupt");
    }
    EXPECT_EQ(Slurp(folder / "elsewhere"), "the player's other file");
    // A write through the link to nothing would have created this file.
    EXPECT_FALSE(Files::Exists(folder / "nothing"));
    ::alarm(0);
}

// A temporary name planted as a link ahead of the write is not written through.
TEST(Files, TemporaryFilesNeverFollowLinks) {
    ScratchFolder folder;
    Spit(folder / "victim", "untouched");
    // Whatever name the next write picks, a link sits at every name it could have used before.
    for (const char* name : {"GameConfig.tmp", "GameConfig.aaaaaa.tmp"})
        std::filesystem::create_symlink(folder / "victim", folder / name);
    // The write has to succeed although these names are taken, not just avoid the links.
    Files::WriteAtomically(folder / "GameConfig", "saved");
    EXPECT_EQ(Slurp(folder / "GameConfig"), "saved");
    EXPECT_EQ(Slurp(folder / "victim"), "untouched");
    // The planted link is still a link, so it was neither replaced nor removed on the way.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "GameConfig.tmp"));
}

// WriteTo differs from WriteAtomically in that it accepts a link to a regular file, a FIFO with a
// reader and a device, and writes into them. The alarm ends the test if opening a FIFO should wait
// for a reader.
TEST(Files, AFileTheUserNamesIsWrittenThroughOrRefusedButNeverReplaced) {
    ::alarm(20);
    ScratchFolder folder;
    namespace fs = std::filesystem;
    using Kind = fs::file_type;
    struct Case {
        const char* name;
        std::function<fs::path()> make;  // returns the name to write to
        // Whether the write should succeed; if not, a StorageError containing `said` is expected.
        bool written;
        const char* said;                                // in the refusal
        std::function<std::string()> arrived = nullptr;  // where the content shows, if written
    };
    int reader = -1;  // the read end of a FIFO, opened by the "reader" at the other side
    const Case cases[] = {
        {"a new file", [&] { return folder / "new.json"; }, true, "",
         [&] { return Slurp(folder / "new.json"); }},
        {"a regular file",
         [&] {
             // Longer than the new report, so that old bytes left at the end would show.
             Spit(folder / "old.json", "an older, longer report");
             return folder / "old.json";
         },
         true, "", [&] { return Slurp(folder / "old.json"); }},
        {"a link to a regular file",
         [&] {
             Spit(folder / "target.json", "old");
             fs::create_symlink(folder / "target.json", folder / "link.json");
             return folder / "link.json";
         },
         true, "", [&] { return Slurp(folder / "target.json"); }},
        {"a FIFO with a reader",
         [&] {
             ::mkfifo((folder / "read").c_str(), 0644);
             // O_NONBLOCK lets the read end open at once. A blocking open would wait for a writer,
             // and the writer is this same thread, later on.
             reader = ::open((folder / "read").c_str(), O_RDONLY | O_NONBLOCK);
             return folder / "read";
         },
         true, "",
         [&] {
             char text[64] = {};
             // The report is 12 bytes, so it fits in the pipe and waits there until this read
             // after the write has returned.
             const ssize_t n = ::read(reader, text, sizeof text - 1);
             ::close(reader);
             // A failed read gives -1, which becomes an empty string and fails the comparison
             // instead of turning into a huge length.
             return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
         }},
        {"a FIFO that nobody reads",
         [&] {
             ::mkfifo((folder / "unread").c_str(), 0644);
             return folder / "unread";
         },
         false, "nobody reads"},
        {"/dev/null", [] { return fs::path("/dev/null"); }, true, ""},
        {"/dev/full", [] { return fs::path("/dev/full"); }, false, "/dev/full"},
        {"a link to nothing",
         [&] {
             fs::create_symlink(folder / "nothing", folder / "dangling.json");
             return folder / "dangling.json";
         },
         false, "a link to nothing"},
        {"a folder",
         [&] {
             fs::create_directory(folder / "folder.json");
             return folder / "folder.json";
         },
         false, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = c.make();
        // Taken after make() and before the write; for a new file this is not_found.
        const Kind before = fs::symlink_status(target).type();
        try {
            Files::WriteTo(target, "{\"report\":1}");
            EXPECT_TRUE(c.written) << "written";
            // /dev/null keeps nothing, so its case has no content to compare.
            if (c.arrived) {
                EXPECT_EQ(c.arrived(), "{\"report\":1}");
            }
        } catch (const StorageError& e) {
            EXPECT_FALSE(c.written) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        // A new name or a regular file may end up as another file; a link, FIFO, device or folder
        // must still be what it was.
        if (before != Kind::not_found && before != Kind::regular) {
            EXPECT_EQ(fs::symlink_status(target).type(), before) << "replaced";
        }
    }
    EXPECT_FALSE(fs::exists(folder / "nothing"));
    ::alarm(0);
}

TEST(Files, OnlyTheTemporaryFilesOfCutWritesAreCleanedAway) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        bool removed;
    };
    // A leftover is a name, a dot, six letters or digits, and ".tmp" at the very end. The names
    // that must stay each miss one part: no middle group, five characters instead of six, a dash
    // among them, or something after ".tmp".
    const Case cases[] = {
        {"PlayerData.Ab3dE9.tmp", true},
        {"GameSettingsSave.xml.zzzzzz.tmp", true},
        {"PlayerData", false},
        {"PlayerData.corrupt", false},
        {"notes.tmp", false},
        {"PlayerData.Ab3dE.tmp", false},
        {"PlayerData.Ab3d-9.tmp", false},
        {"PlayerData.Ab3dE9.tmp.1", false},
    };
    for (const Case& c : cases) Spit(folder / c.name, "x");
    // The name fits the pattern, but it is a folder and has to stay.
    std::filesystem::create_directory(folder / "Folder.abcdef.tmp");
    Files::RemoveLeftoverTemporaries(folder.Path());
    // Exists must be the opposite of `removed`, hence the NE.
    for (const Case& c : cases) EXPECT_NE(Files::Exists(folder / c.name), c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Folder.abcdef.tmp"));
}

TEST(FolderLock, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
    ScratchFolder folder;
    {
        FolderLock first(folder.Path());
        EXPECT_EQ(first.GetState(), FolderLock::State::Owned);
        // The same process asks again through a second object. Record locks that belong to a
        // process would grant this, so the lock must conflict between objects too.
        FolderLock second(folder.Path());
        EXPECT_EQ(second.GetState(), FolderLock::State::InUse);
        // Another process sees it taken as well.
        const pid_t child = ::fork();
        // The child reports through its exit code, 1 for InUse. _exit skips the destructor of
        // `first`, which the child inherited from its parent.
        if (child == 0) ::_exit(FolderLock(folder.Path()).GetState() == FolderLock::State::InUse);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 1);
    }
    // Both objects were destroyed at the end of the block, so the folder can be locked again.
    EXPECT_EQ(FolderLock(folder.Path()).GetState(), FolderLock::State::Owned);
    // Releasing the lock leaves its file in place.
    EXPECT_TRUE(Files::Exists(folder / FolderLock::FileName));
    // A folder that does not exist gives a third answer, so a caller can tell it from a folder
    // held by someone else.
    EXPECT_EQ(FolderLock(folder / "missing").GetState(), FolderLock::State::Unlocked);
}

}  // namespace
