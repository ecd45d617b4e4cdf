#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/files.h"

namespace engine {

namespace {

// What a file of this mode is, in words.
const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// The lock file, opened without following a link or waiting on a FIFO; a folder that cannot be
// written still holds a lock file that a writable past left.
int OpenLockFile(const std::filesystem::path& file) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | flags);
    return fd;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder)
    : _folder(folder), _file(folder / FileName) {
    // A few rounds: what sits at the name may change between the look and the open.
    for (int round = 0; round < 4 && _fd < 0; ++round) {
        struct stat info {};
        if (::lstat(_file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            try {
                const std::filesystem::path aside = Files::MoveAside(_file, AsideSuffix);
                _movedAside = _file.string() + " was " + KindOf(info.st_mode) + "; kept as " +
                              aside.string() + ", and a new lock file made";
            } catch (const StorageError& e) {
                _problem = e.what();
                return;
            }
            continue;
        }
        _fd = OpenLockFile(_file);
        if (_fd < 0) {
            if (errno == ELOOP || errno == ENXIO) continue;  // a link or a socket came meanwhile
            _problem = "cannot open '" + _file.string() + "': " + std::strerror(errno);
            return;
        }
        if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(_fd);
            _fd = -1;
        }
    }
    if (_fd < 0) {
        if (_problem.empty()) _problem = "'" + _file.string() + "' keeps changing";
        return;
    }
    int result = 0;
    do {
        result = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        _state = State::Owned;
        Files::SetWriteCheck(_folder, [this] {
            if (!StillHeld())
                throw StorageError("the save folder '" + _folder.string() +
                                   "' was removed or replaced while the game ran: this copy "
                                   "no longer holds it, and saves nothing more into it");
        });
        return;
    }
    if (errno == EWOULDBLOCK)
        _state = State::InUse;
    else
        _problem = "cannot lock '" + _file.string() + "': " + std::strerror(errno);
    ::close(_fd);
    _fd = -1;
}

FolderLock::~FolderLock() {
    if (_state == State::Owned) Files::SetWriteCheck({}, {});
    if (_fd >= 0) ::close(_fd);
}

bool FolderLock::StillHeld() const {
    if (_state != State::Owned) return false;
    struct stat held {};
    struct stat there {};
    return ::fstat(_fd, &held) == 0 && held.st_nlink > 0 && ::lstat(_file.c_str(), &there) == 0 &&
           there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

}  // namespace engine
