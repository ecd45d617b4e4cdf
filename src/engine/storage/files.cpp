#include "engine/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::Files {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " '" + path.string() + "': " + std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool Close() {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename survive a power loss; a folder that cannot be synced is no error.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#ifdef __EMSCRIPTEN__
    // In a browser the save folder is a copy in memory of one kept in IndexedDB: hand the
    // change over now. One copy runs at a time; writes made meanwhile go in one more copy.
    // clang-format off
    EM_ASM({
        var sync = Module.saveSync || (Module.saveSync = { busy: false, again: false });
        function run() {
            sync.busy = true;
            FS.syncfs(false, function (err) {
                if (err) console.error('skylock: the game could not be saved in the browser: ' + err);
                sync.busy = false;
                if (sync.again) { sync.again = false; run(); }
            });
        }
        if (sync.busy) sync.again = true; else run();
    });
    // clang-format on
#endif
}

}  // namespace

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string Read(const std::filesystem::path& path, size_t maxBytes) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) throw StorageError(Describe("cannot open", path, errno));
    std::string content;
    const auto tooLong = [&] {
        return StorageError("cannot read '" + path.string() + "': longer than " +
                            std::to_string(maxBytes) + " bytes");
    };
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && static_cast<uintmax_t>(info.st_size) > maxBytes)
        throw tooLong();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw StorageError(Describe("cannot read", path, errno));
        }
        if (n == 0) break;
        if (static_cast<size_t>(n) > maxBytes - content.size()) throw tooLong();  // grew while read
        content.append(buffer, static_cast<size_t>(n));
    }
    return content;
}

void WriteAtomically(const std::filesystem::path& path, std::string_view content) {
    // One fixed temporary name per file: a write cut short by a crash leaves at most one
    // stale temporary file, which the next write of the same file replaces.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) throw StorageError(Describe("cannot create", temporary, errno));
    const bool written = WriteAll(fd.Get(), content) && ::fsync(fd.Get()) == 0;
    const int writeError = errno;
    if (!fd.Close() || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        throw StorageError(Describe("cannot write", temporary, error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw StorageError(Describe("cannot replace", path, error));
    }
    SyncFolder(path.parent_path());
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path target = path;
    target += std::string(suffix);
    for (int n = 1; Exists(target); ++n) {
        target = path;
        target += std::string(suffix) + "." + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0)
        throw StorageError(Describe("cannot move aside", path, errno));
    return target;
}

}  // namespace engine::Files
