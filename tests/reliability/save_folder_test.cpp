// The save folder belongs to one running copy of the game, holds only regular files the game
// wrote, and is left in order however a run ends: a second copy, a FIFO or a link in place of
// a save file, an odd report target or a stop signal costs the player nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "program.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// Every entry of a folder: its kind and, for a regular file, its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // A map sorts by file name, so two snapshots compare equal whatever order the directory
    // iterator happens to list the entries in.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The kind is that of the entry itself, with links not followed: a link counts as a link
        // even when it leads to a regular file. Reading is kept to regular files because opening a
        // FIFO to read would block until a writer came.
        const auto kind = fs::symlink_status(entry.path()).type();
        entries[entry.path().filename().string()] =
            kind == fs::file_type::regular ? ReadAll(entry.path())
                                           : "kind " + std::to_string(static_cast<int>(kind));
    }
    return entries;
}

// Whether a running program holds the folder's lock.
bool Held(const fs::path& data) {
    // Never through a link, nor waiting on a FIFO, whatever sits at the name.
    const int fd =
        ::open((data / "skylock.lock").c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    // A lock file not yet made, a link (refused by O_NOFOLLOW) and a socket (which cannot be
    // opened) all count as not held, so a caller may poll from before the program has created its
    // lock.
    if (fd < 0) return false;
    // A separate open has its own claim under flock, so the attempt fails while another process
    // holds the lock. LOCK_NB makes it fail at once instead of waiting. If it succeeds, this probe
    // has the lock itself until the descriptor is closed just below.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Gives each test a scratch folder of its own, plus the launch settings for a game whose saves go
// to a chosen folder inside it.
class SaveFolder : public ::testing::Test {
protected:
    // Adds --data-dir after the caller's arguments. Standard error goes to one fixed file in the
    // scratch folder, so a test that runs two copies at once must give the longer-lived one
    // another errFile, or their messages would land in the same file.
    Launch Game(std::vector<std::string> args, const fs::path& data) {
        args.insert(args.end(), {"--data-dir", data.string()});
        return {std::move(args), {}, std::nullopt, scratch / "stderr"};
    }
    storagetest::ScratchFolder scratch;
};

// Starts one copy and waits until it has settled, takes a snapshot of the folder, then runs
// further copies in several modes and compares the folder with the snapshot after each. The first
// copy must stay alive through the whole loop, hence its very long --max-seconds.
TEST_F(SaveFolder, ASecondCopyOnTheFolderSaysItIsInUseAndTouchesNothing) {
    // The folder is named skylock under xdg so that one place can be reached two ways: by
    // --data-dir, and as the default folder when XDG_DATA_HOME is the xdg folder.
    const fs::path data = scratch / "xdg" / "skylock";
    fs::create_directories(data);
    storagetest::Spit(data / "PlayerData", R"({"_level":13,"_columnIndex":11})");
    // The first copy waits on its start screen: after start-up it writes nothing until it ends.
    Launch first = Game({"--headless", "--max-seconds", "100000"}, data);
    // The copies run below write to the default stderr file, so the owner's messages are kept
    // apart for the check at the end.
    first.errFile = scratch / "first.stderr";
    const pid_t owner = Start(first);
    // Waits up to 500 x 10 ms = 5 s for both signs of a finished start-up. The lock alone would be
    // too early: GameConfig could still appear after the snapshot and be blamed on the second
    // copy.
    for (int i = 0; i < 500 && !(Held(data) && fs::exists(data / "GameConfig")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Held(data));
    const auto before = Snapshot(data);

    const fs::path report = scratch / "second.json";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // When set, the --data-dir that Game added is dropped again and the folder is found
        // through XDG_DATA_HOME instead.
        bool byDefault = false;  // the folder found as the player's own, with no --data-dir
    };
    const Case cases[] = {
        {"idle on the start screen", {"--headless", "--max-seconds", "2"}},
        {"playing, with a report",
         {"--headless", "--autoplay", "--levels", "1", "--max-seconds", "60", "--report",
          report.string()}},
        {"in a window", {"--max-seconds", "2"}},
        {"with the player's own data folder", {"--headless", "--max-seconds", "2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch = Game(c.args, data);
        if (c.byDefault) {
            launch.args = c.args;
            launch.env = {{"XDG_DATA_HOME", (scratch / "xdg").string()}};
        }
        const ProgramEnd second = RunToEnd(launch, 60);
        EXPECT_EQ(second.exitCode, 1) << second.err;
        EXPECT_EQ(LinesWith(second.err, "is in use by another copy of skylock"), 1) << second.err;
        // The message must name the folder, which in the default case the player did not type.
        EXPECT_NE(second.err.find(data.string()), std::string::npos) << second.err;
        EXPECT_EQ(Snapshot(data), before) << "the second copy changed the folder";
        // A refused copy must stop before it writes a report, even when one was asked for.
        EXPECT_FALSE(fs::exists(report));
    }

    ::kill(owner, SIGTERM);
    // The owner is stopped after all the refused copies have ended, and a clean exit shows that
    // they did not disturb it.
    const ProgramEnd end = Wait(owner, first.errFile, 30);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_EQ(ReadAll(data / "PlayerData"), R"({"_level":13,"_columnIndex":11})");
}

// Puts something that is not a regular file at the lock's name, then checks three things: the
// first copy moves it aside and makes a real lock, a second copy is still refused, and neither the
// progress nor the file outside the folder is changed.
TEST_F(SaveFolder, AnUnusableLockFileIsKeptAsideAndMadeAnewAndTheFolderStaysLocked) {
    const fs::path elsewhere = scratch / "elsewhere";
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // what they need comes in as arguments.
        void (*make)(const fs::path& lock, const fs::path& elsewhere);
        fs::file_type kind;
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [](const fs::path& l, const fs::path& e) { fs::create_symlink(e, l); },
         fs::file_type::symlink},
        {"a link to nothing",
         [](const fs::path& l, const fs::path& e) { fs::create_symlink(e.string() + ".gone", l); },
         fs::file_type::symlink},
        {"a socket",
         [](const fs::path& l, const fs::path&) {
             // Binding a Unix socket creates an entry in the file system, and that entry stays
             // after the descriptor is closed, which leaves a socket file with nobody behind it.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The address starts zeroed and the copy stops one byte short of the array, so the
             // path stays terminated. A longer path would be cut and the socket made under another
             // name, which the check of the kind after make would catch.
             std::strncpy(address.sun_path, l.c_str(), sizeof address.sun_path - 1);
             ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             ::close(fd);
         },
         fs::file_type::socket},
        {"a FIFO", [](const fs::path& l, const fs::path&) { ::mkfifo(l.c_str(), 0644); },
         fs::file_type::fifo},
        {"a folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); },
         fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = scratch / "data";
        // Clears what the previous case left, its .corrupt file included. A link is removed as a
        // link, so the file it leads to survives.
        fs::remove_all(data);
        fs::create_directories(data);
        storagetest::Spit(elsewhere, "not a lock");
        const std::string progress = R"({"_level":105,"_columnIndex":11})";
        storagetest::Spit(data / "PlayerData", progress);
        c.make(data / "skylock.lock", elsewhere);
        // Confirms that the odd entry was really made; otherwise the case could pass against an
        // empty folder.
        ASSERT_EQ(fs::symlink_status(data / "skylock.lock").type(), c.kind);
        Launch first = Game({"--headless", "--max-seconds", "100000"}, data);
        first.errFile = scratch / "first.stderr";
        const pid_t owner = Start(first);
        // Held stays false for all the odd entries: links and sockets do not open, while a FIFO or
        // a folder opens but nobody has locked it. The loop therefore ends early only when the
        // program has put its own locked file in place.
        for (int i = 0; i < 500 && !(Held(data) && fs::exists(data / "GameConfig")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(Held(data));
        // A second copy is kept out, as with any lock.
        const ProgramEnd second = RunToEnd(Game({"--headless", "--max-seconds", "1"}, data), 60);
        EXPECT_EQ(second.exitCode, 1) << second.err;
        EXPECT_EQ(LinesWith(second.err, "is in use by another copy"), 1) << second.err;
        ::kill(owner, SIGTERM);
        const ProgramEnd end = Wait(owner, first.errFile, 30);
        EXPECT_EQ(end.exitCode, 0) << end.err;
        // Both phrases are counted in the first copy's own error file, so the message is expected
        // once from the copy that met the bad entry.
        EXPECT_EQ(LinesWith(end.err, "unusable lock file"), 1) << end.err;
        EXPECT_EQ(LinesWith(end.err, "skylock.lock.corrupt"), 1) << end.err;
        // The kept entry has the same kind as before, so a link is kept as a link and not as a
        // copy of what it pointed to.
        EXPECT_EQ(fs::symlink_status(data / "skylock.lock.corrupt").type(), c.kind);
        EXPECT_EQ(fs::symlink_status(data / "skylock.lock").type(), fs::file_type::regular);
        // Had the program opened the lock through the link and written to it, this text would have
        // changed.
        EXPECT_EQ(ReadAll(elsewhere), "not a lock");
        EXPECT_EQ(ReadAll(data / "PlayerData"), progress);
    }
}

// Moves the folder away under a running copy and puts an empty one at the same path. An open lock
// follows the renamed folder, so the path now leads to a folder this copy has not locked, and
// another copy could claim it.
TEST_F(SaveFolder, ACopyWhoseFolderIsReplacedUnderItSaysSoAndSavesNothingIntoTheNewOne) {
    const fs::path resources = ShortLevelResources(scratch / "resources", 1.0);
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    Launch launch =
        Game({"--headless", "--autoplay", "--max-seconds", "100000", "--seed", "4"}, data);
    launch.env = {{"SKYLOCK_RESOURCES", resources.string()}};
    const pid_t child = Start(launch);
    {
        SaveWatch watch(data);
        // A level saved in the original folder proves that the run is winning and saving before
        // the swap; without that, an empty new folder would prove nothing.
        ASSERT_TRUE(watch.WaitForLevel(1, 60)) << "no level was won";
    }
    fs::rename(data, scratch / "data.old");
    fs::create_directories(data);
    // Levels go on being won (a second a level) and the run is ended, which saves too.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ::kill(child, SIGTERM);
    const ProgramEnd end = Wait(child, launch.errFile, 30);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // Several saves fall due after the swap, about one a second for four seconds and then the one
    // on quitting, yet the player is told once.
    EXPECT_EQ(LinesWith(end.err, "was removed or replaced while the game ran"), 1) << end.err;
    // Empty means no lock file either: the copy must not quietly take over the new folder.
    EXPECT_TRUE(fs::is_empty(data)) << "the copy saved into a folder it does not hold";
}

// Uses inotify to send SIGTERM at the moment the program first opens something in the folder, long
// before a level could be played, and expects an ordinary exit with a report.
TEST_F(SaveFolder, AStopSignalAsTheFolderIsFirstOpenedEndsTheRunAsClosingTheWindowDoes) {
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    // Written before the watch is added, so that the test's own opening of the file is not taken
    // for the program's.
    storagetest::Spit(data / "skylock.lock", "");
    const int watch = ::inotify_init1(IN_CLOEXEC);
    // The watch must be in place before the program starts, or the first open could be missed and
    // the read below would wait on.
    ASSERT_GE(::inotify_add_watch(watch, data.c_str(), IN_OPEN), 0);
    const fs::path report = scratch / "report.json";
    const Launch launch =
        Game({"--headless", "--max-seconds", "100000", "--report", report.string()}, data);
    const pid_t child = Start(launch);
    // The lock is the first thing the program opens in the folder.
    alignas(inotify_event) char event[4096];
    // Blocks until the first open is reported. The buffer is large because an inotify event is
    // followed by the file's name, and a read into too small a buffer fails.
    ASSERT_GT(::read(watch, event, sizeof event), 0);
    ::kill(child, SIGTERM);
    ::close(watch);
    const ProgramEnd end = Wait(child, launch.errFile, 60);
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    // The report is written even though the run was stopped during start-up, and it counts no
    // levels.
    EXPECT_NE(ReadAll(report).find(R"("levels_completed":0)"), std::string::npos);
}

// Runs the game without --data-dir under different environments and looks for PlayerData where
// each should lead.
TEST_F(SaveFolder, TheDefaultFolderFollowsTheXdgRulesAndIsSaidWhenThereIsNoHome) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        fs::path folder;   // where the saves go, from the working folder
        const char* said;  // on stderr, or nothing
    };
    const fs::path work = scratch / "work";
    const Case cases[] = {
        {"a relative XDG_DATA_HOME is ignored",
         {{"XDG_DATA_HOME", "relative"}, {"HOME", (scratch / "home").string()}},
         scratch / "home/.local/share/skylock",
         nullptr},
        {"neither XDG_DATA_HOME nor HOME",
         {{"XDG_DATA_HOME", ""}, {"HOME", ""}},
         work / "skylock-data",
         "neither XDG_DATA_HOME nor HOME is set: the game saves in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work);
        fs::create_directories(work);
        // Built by hand and not through Game, which would add --data-dir and so bypass the choice
        // of a default folder.
        Launch launch{
            {"--headless", "--max-seconds", "0.5"}, c.env, std::nullopt, scratch / "stderr"};
        // A folder named relative to the working folder, as in the second case, then lands in the
        // scratch folder and not wherever the tests were started.
        launch.workingFolder = work;
        const ProgramEnd end = RunToEnd(launch, 60);
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_TRUE(fs::exists(c.folder / "PlayerData")) << c.folder;
        // Had the relative XDG_DATA_HOME been used, the game would have made this folder under its
        // working folder.
        EXPECT_FALSE(fs::exists(work / "relative"));
        if (c.said) {
            EXPECT_EQ(LinesWith(end.err, c.said), 1) << end.err;
            EXPECT_NE(end.err.find(c.folder.string()), std::string::npos) << end.err;
        } else {
            // With a usable HOME the choice is an ordinary one, so nothing at all may be printed.
            EXPECT_EQ(end.err, "");
        }
    }
}

// SIGTERM lets the program close down by itself; SIGKILL cannot be caught, so no code of the
// program runs. The lock must go in both cases, which flock gives because the kernel drops it with
// the last descriptor. A lock judged by the file's mere existence would fail the second case.
TEST_F(SaveFolder, TheFolderIsFreeAgainHoweverItsOwnerEnded) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        // The signal's number keeps the runs apart: on Linux, data15 for SIGTERM and data9 for
        // SIGKILL.
        const fs::path data = scratch / ("data" + std::to_string(signal));
        fs::create_directories(data);
        const Launch first = Game({"--headless", "--max-seconds", "100000"}, data);
        const pid_t owner = Start(first);
        for (int i = 0; i < 500 && !Held(data); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(Held(data));
        ::kill(owner, signal);
        // The owner must be gone before the next copy starts, or that copy could rightly find the
        // folder in use.
        Wait(owner, first.errFile, 30);
        const ProgramEnd next = RunToEnd(Game({"--headless", "--max-seconds", "1"}, data), 60);
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(next.err.find("in use"), std::string::npos) << next.err;
    }
}

// Puts a FIFO, a link or a folder where a save file belongs, runs the game for a second, and
// expects the entry moved to a .corrupt name, a new regular file in its place and the link's
// target unchanged.
TEST_F(SaveFolder, ASaveFileThatIsNoRegularFileIsKeptAsideAsItIsAndPlayStartsAfresh) {
    struct Case {
        const char* name;
        const char* file;
        void (*make)(const fs::path& file, const fs::path& elsewhere);
        const char* fresh;  // how the new file starts
    };
    const Case cases[] = {
        {"a FIFO as the player file", "PlayerData",
         [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0644); }, R"({"_level":0,)"},
        {"a FIFO as the configuration", "GameConfig",
         [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0644); }, R"({"MusicOn":1,)"},
        {"a FIFO as the key-value file", "GameSettingsSave.xml",
         [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0644); }, "<SavedData>"},
        {"a link to a file elsewhere", "PlayerData",
         [](const fs::path& f, const fs::path& elsewhere) { fs::create_symlink(elsewhere, f); },
         R"({"_level":0,)"},
        {"a link to nothing", "GameSettingsSave.xml",
         [](const fs::path& f, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere.string() + ".missing", f);
         },
         "<SavedData>"},
        {"a folder", "GameConfig",
         [](const fs::path& f, const fs::path&) { fs::create_directory(f); }, R"({"MusicOn":1,)"},
    };
    const fs::path elsewhere = scratch / "elsewhere";
    // This is readable progress at level 5, so a game that followed the link would carry on from
    // there; the fresh file must start with level 0 instead.
    const std::string elsewhereBytes = R"({"_level":5,"_columnIndex":2})";
    storagetest::Spit(elsewhere, elsewhereBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = scratch / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        c.make(data / c.file, elsewhere);
        // Taken before the run, to compare with the entry kept aside afterwards.
        const auto kind = fs::symlink_status(data / c.file).type();
        const ProgramEnd end = RunToEnd(Game({"--headless", "--max-seconds", "1"}, data), 30);
        ASSERT_EQ(end.signal, 0) << "the game hung on the file";
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_EQ(LinesWith(end.err, "unusable save file"), 1) << end.err;
        EXPECT_EQ(LinesWith(end.err, "not a regular file"), 1) << end.err;
        const fs::path aside = data / (std::string(c.file) + ".corrupt");
        EXPECT_EQ(fs::symlink_status(aside).type(), kind) << "the bad file is not kept as it was";
        EXPECT_EQ(fs::symlink_status(data / c.file).type(), fs::file_type::regular);
        // rfind from position 0 can match only at the very start, so this is a starts-with test:
        // {"_level":0, must open the file, not merely occur in it.
        EXPECT_EQ(ReadAll(data / c.file).rfind(c.fresh, 0), 0u) << ReadAll(data / c.file);
        EXPECT_EQ(ReadAll(elsewhere), elsewhereBytes);
    }
}

// Sends the report to targets of many kinds. Those that can take it must receive it, the others
// must give exit code 1 and a reason, and whatever stood at the name beforehand must still be of
// the same kind.
TEST_F(SaveFolder, TheReportGoesToTheFileNamedAndNeverReplacesAnythingButAFile) {
    const AsNormalUser normal(scratch.Path());
    const fs::path& open = normal.open;
    const fs::path out = open / "stdout";  // made here, so that the user can open it again
    storagetest::Spit(out, "");
    // Set explicitly because the umask may take write permission away from a newly created file.
    fs::permissions(out, fs::perms(0666));
    struct Case {
        const char* name;
        // A function, so that each target is made just before its own run and not while the table
        // is built.
        std::function<fs::path()> target;
        int exitCode;
        const char* said;                      // on stderr when refused
        std::function<std::string()> arrived;  // where the report shows when written
    };
    // Shared by two lambdas of the FIFO case: its target opens the descriptor, and readFifo reads
    // and closes it after the run.
    int reader = -1;
    const auto readFifo = [&reader] {
        std::string text(4096, '\0');
        const ssize_t n = ::read(reader, text.data(), text.size());
        ::close(reader);
        // A failed read gives -1, which is turned into an empty text and not into a huge size.
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
    };
    const Case cases[] = {
        {"a new file", [&] { return open / "new.json"; }, 0, "",
         [&] { return ReadAll(open / "new.json"); }},
        {"standard output", [] { return fs::path("/dev/stdout"); }, 0, "",
         [&] { return ReadAll(out); }},
        {"a link to a file",
         [&] {
             storagetest::Spit(open / "target.json", "old");
             fs::permissions(open / "target.json", fs::perms(0666));
             fs::create_symlink(open / "target.json", open / "link.json");
             return open / "link.json";
         },
         0, "", [&] { return ReadAll(open / "target.json"); }},
        {"a FIFO with a reader",
         [&] {
             ::mkfifo((open / "fifo").c_str(), 0666);
             fs::permissions(open / "fifo", fs::perms(0666));
             // O_NONBLOCK lets the open return although nobody writes yet. Keeping the reading end
             // open gives the program its reader, and keeps the bytes in the pipe after the
             // program has ended.
             reader = ::open((open / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
             return open / "fifo";
         },
         0, "", readFifo},
        {"a FIFO nobody reads",
         [&] {
             ::mkfifo((open / "unread").c_str(), 0666);
             fs::permissions(open / "unread", fs::perms(0666));
             return open / "unread";
         },
         1, "nobody reads the FIFO", nullptr},
        {"the null device", [] { return fs::path("/dev/null"); }, 0, "", nullptr},
        {"a full device", [] { return fs::path("/dev/full"); }, 1, "No space left", nullptr},
        {"a folder",
         [&] {
             fs::create_directory(open / "folder.json");
             return open / "folder.json";
         },
         1, "a folder", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = c.target();
        // Links are not followed here, so replacing the link in the link case with a regular file
        // would show up after the run, even if the report's text were right.
        const auto kind = fs::symlink_status(target).type();
        const fs::path data = open / "data";
        fs::create_directories(data);
        // The program may run as another user than the one who made this folder, and it has to be
        // able to save here.
        fs::permissions(data, fs::perms(0777));
        const ProgramEnd end =
            RunToEnd(normal.Run({"--headless", "--max-seconds", "1", "--data-dir", data.string(),
                                 "--report", target.string()},
                                out),
                     30);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, c.exitCode) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(LinesWith(end.err, "cannot write the report"), 1) << end.err;
            EXPECT_NE(end.err.find(c.said), std::string::npos) << end.err;
        }
        if (c.arrived) {
            EXPECT_EQ(c.arrived().rfind(R"({"levels":[],)", 0), 0u) << c.arrived();
        }
        // A target that did not exist before, as in the new file case, has no earlier kind to
        // keep.
        if (kind != fs::file_type::not_found) {
            EXPECT_EQ(fs::symlink_status(target).type(), kind) << "the target was replaced";
        }
    }
    // Looked at once after all the cases, so a temporary file left by a refused report is found as
    // well as one left by a successful report.
    for (const auto& entry : fs::directory_iterator(open))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// Waits until a level has been won, sends the signal in the middle of play, and expects what a
// normal quit leaves: a report, the quit's saves and a free folder.
TEST_F(SaveFolder, AStopSignalEndsTheRunAsClosingTheWindowDoes) {
    const fs::path resources = ShortLevelResources(scratch / "resources", 1.0);
    struct Case {
        int signal;
        bool windowed;
    };
    const Case cases[] = {
        {SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGTERM, true}, {SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.windowed ? " in a window" : ""));
        const fs::path data = scratch / "data";
        const fs::path report = scratch / "report.json";
        fs::remove_all(data);
        // A report left by the previous case would otherwise satisfy the checks even if this run
        // wrote none.
        fs::remove(report);
        fs::create_directories(data);
        // Set up once the folder exists and before the program starts, so that an early save is
        // not missed.
        SaveWatch watch(data);
        std::vector<std::string> args{"--autoplay", "--max-seconds", "100000",       "--seed",
                                      "2",          "--report",      report.string()};
        if (!c.windowed) args.insert(args.begin(), "--headless");
        Launch launch = Game(args, data);
        launch.env = {{"SKYLOCK_RESOURCES", resources.string()}};
        const pid_t child = Start(launch);
        // A win before the signal is what makes the later check for a count other than zero
        // meaningful.
        ASSERT_TRUE(watch.WaitForLevel(1, 60)) << "no level was won";
        ::kill(child, c.signal);
        const ProgramEnd end = Wait(child, launch.errFile, 30);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, 0) << end.err;
        EXPECT_FALSE(SanitizerSpoke(end.err)) << end.err;
        // The report is whole, and the quit's own saves were made.
        const std::string text = ReadAll(report);
        EXPECT_NE(text.find(R"("levels_completed":)"), std::string::npos) << text;
        EXPECT_EQ(text.find(R"("levels_completed":0)"), std::string::npos) << text;
        EXPECT_NE(ReadAll(data / "GameSettingsSave.xml").find("<LastQuitGameTime>"),
                  std::string::npos);
        // Asked after Wait has returned, when the program has ended and its lock must have gone
        // with it.
        EXPECT_FALSE(Held(data));
    }
}

}  // namespace
