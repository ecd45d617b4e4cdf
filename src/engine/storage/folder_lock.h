#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One running copy of the game owns a save folder: it holds an advisory lock on the file
// "skylock.lock" in the folder for as long as this object lives (the system lets go of it when
// the program ends, however it ends). A second copy finds the folder in use and must leave
// every file in it alone.
//
// The lock never goes off without a word: anything but a regular file at the lock's name (a
// link, to something or to nothing, a socket, a FIFO, a folder) is renamed aside and a new
// lock file made; a folder where no lock can be taken is Unlocked, with the reason. While the
// lock is owned, every save written or moved in the folder (Files) first checks that the lock
// file this copy holds is still the folder's: once the folder has been removed or replaced
// under the run, those saves are refused, since another copy may own the new folder.
class FolderLock {
public:
    enum class State {
        Owned,     // this copy holds the lock
        InUse,     // another running copy holds it
        Unlocked,  // no lock can be taken in the folder (Problem says why)
    };

    static constexpr const char* FileName = "skylock.lock";
    // The suffix an unusable lock file gets when it is renamed aside.
    static constexpr const char* AsideSuffix = ".corrupt";

    // Takes the lock at once or not at all: never waits for it.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return _state; }
    // Why the folder could not be locked (Unlocked), else empty.
    const std::string& Problem() const { return _problem; }
    // What was found at the lock's name and renamed aside before a new lock file was made, in
    // words; empty when nothing was.
    const std::string& MovedAside() const { return _movedAside; }
    // Whether the lock file held is still the one at the folder's path (false unless Owned).
    bool StillHeld() const;

private:
    std::filesystem::path _folder;
    std::filesystem::path _file;
    int _fd = -1;
    State _state = State::Unlocked;
    std::string _problem;
    std::string _movedAside;
};

}  // namespace engine
