#pragma once

#include <filesystem>

namespace engine {

// One running copy of the game owns a save folder: it holds an advisory lock on the file
// "skylock.lock" in the folder for as long as this object lives (the system lets go of it when
// the program ends, however it ends). A second copy finds the folder in use and must leave
// every file in it alone.
class FolderLock {
public:
    enum class State {
        Owned,     // this copy holds the lock
        InUse,     // another running copy holds it
        Unlocked,  // the folder cannot hold a lock file (it cannot be written either)
    };

    static constexpr const char* FileName = "skylock.lock";

    // Takes the lock at once or not at all: never waits for it.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return _state; }

private:
    int _fd = -1;
    State _state = State::Unlocked;
};

}  // namespace engine
