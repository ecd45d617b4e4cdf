#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / FileName;
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A folder that cannot be written still holds a lock file that a writable past left.
    if (_fd < 0) _fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (_fd < 0) return;
    int result = 0;
    do {
        result = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        _state = State::Owned;
        return;
    }
    if (errno == EWOULDBLOCK) _state = State::InUse;
    ::close(_fd);
    _fd = -1;
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
