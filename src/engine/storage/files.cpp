#include "engine/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <system_error>
#include <utility>

namespace engine::Files {

namespace {

std::function<void(const std::filesystem::path&)>& WrittenHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

std::function<bool()>& CopyingQuery() {
    static std::function<bool()> query;
    return query;
}

struct WriteCheck {
    std::filesystem::path folder;
    std::function<void()> check;
};
WriteCheck& TheWriteCheck() {
    static WriteCheck check;
    return check;
}

// The folder as one spelling: "data/", "./data" and "data" are the same folder.
std::filesystem::path Normal(const std::filesystem::path& folder) {
    std::filesystem::path normal = (folder.empty() ? "." : folder).lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

// Runs the write check when `path` is a file of its folder.
void CheckWrite(const std::filesystem::path& path) {
    const WriteCheck& c = TheWriteCheck();
    if (c.check && Normal(path.parent_path()) == c.folder) c.check();
}

// Tells the platform that a file in `folder` has changed for good.
void Written(const std::filesystem::path& folder) {
    if (WrittenHook()) WrittenHook()(folder);
}

std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " '" + path.string() + "': " + std::strerror(error);
}

// What a file of this mode is, in words.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

StorageError NotRegular(const std::string& what, const std::filesystem::path& path, mode_t mode,
                        const std::string& then = "") {
    return StorageError(what + " '" + path.string() + "': it is " + KindOf(mode) +
                        ", not a regular file" + then);
}

// The temporary twins of a file are named <file>.<6 letters or digits>.tmp.
constexpr const char* TemporarySuffix = ".tmp";
constexpr size_t TemporaryLetters = 6;
constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTemporaryName(const std::string& name) {
    const size_t suffix = std::strlen(TemporarySuffix);
    // At least 12 characters: one of the file's own name, the dot, six letters and the suffix.
    // After this the subtraction below cannot wrap.
    if (name.size() < 1 + 1 + TemporaryLetters + suffix) return false;
    if (name.compare(name.size() - suffix, suffix, TemporarySuffix) != 0) return false;
    // For "save.json.aB3xY9.tmp", 20 characters long, letters is 20 - 4 - 6 = 10 and the dot must
    // be at 9.
    const size_t letters = name.size() - suffix - TemporaryLetters;
    if (name[letters - 1] != '.') return false;
    for (size_t i = letters; i < letters + TemporaryLetters; ++i)
        if (Alphabet.find(name[i]) == std::string_view::npos) return false;
    return true;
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
        // Forgotten before closing, so that the destructor does not close the same number again
        // after another open may have been given it.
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
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; on
        // failure errno is left for the caller.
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
    // A bare file name has an empty parent path, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new, empty temporary file beside `path` that no other writer shares: created exclusively
// (never through a link, never over an existing file). Returns its descriptor and name.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    // Seeded afresh in every process, so that a forked copy does not repeat its parent's names.
    thread_local std::mt19937 pick;
    thread_local pid_t seededFor = 0;
    // getpid does not return 0, so the first call in each thread seeds too.
    if (seededFor != ::getpid()) {
        seededFor = ::getpid();
        pick.seed(std::random_device{}());
    }
    std::uniform_int_distribution<size_t> letter(0, Alphabet.size() - 1);
    for (int attempt = 0;; ++attempt) {
        std::string name = ".";
        for (size_t i = 0; i < TemporaryLetters; ++i) name += Alphabet[letter(pick)];
        temporary = path;
        // Appended to the whole path, so the file lands in the target's own folder, where a rename
        // can replace the target in one step.
        temporary += name + TemporarySuffix;
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another draw, up to 101 tries in all; on failure the
        // caller gets -1 and reads errno.
        if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
    }
}

}  // namespace

void SetWrittenHook(std::function<void(const std::filesystem::path& folder)> hook) {
    WrittenHook() = std::move(hook);
}

void SetCopyingQuery(std::function<bool()> copying) {
    CopyingQuery() = std::move(copying);
}

bool Copying() {
    return CopyingQuery() && CopyingQuery()();
}

void SetWriteCheck(const std::filesystem::path& folder, std::function<void()> check) {
    TheWriteCheck() = {Normal(folder), std::move(check)};
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Read(const std::filesystem::path& path, size_t maxBytes) {
    // Looked at before it is opened: opening a FIFO or a device could wait, or do something.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) throw StorageError(Describe("cannot open", path, errno));
    if (!S_ISREG(info.st_mode)) throw NotRegular("cannot read", path, info.st_mode);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) throw StorageError(Describe("cannot open", path, errno));
    // What was opened may have been put there since it was looked at.
    if (::fstat(fd.Get(), &info) != 0) throw StorageError(Describe("cannot read", path, errno));
    if (!S_ISREG(info.st_mode)) throw NotRegular("cannot read", path, info.st_mode);
    std::string content;
    const auto tooLong = [&] {
        return StorageError("cannot read '" + path.string() + "': longer than " +
                            std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) throw tooLong();
    content.reserve(static_cast<size_t>(info.st_size));  // one block, not a doubling per read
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
    CheckWrite(path);
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        throw NotRegular("cannot replace", path, target.st_mode, "; it is left as it is");
    std::filesystem::path temporary;
    Descriptor fd(CreateTemporary(path, temporary));
    if (fd.Get() < 0) {
        const int error = errno;
        CheckWrite(path);  // a folder replaced meanwhile is the reason to give
        throw StorageError(Describe("cannot create", temporary, error));
    }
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
        CheckWrite(path);
        throw StorageError(Describe("cannot replace", path, error));
    }
    SyncFolder(path.parent_path());
    Written(path.parent_path());
}

void WriteTo(const std::filesystem::path& path, std::string_view content) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) return WriteAtomically(path, content);
        throw StorageError(Describe("cannot write", path, errno));
    }
    if (S_ISREG(link.st_mode)) return WriteAtomically(path, content);
    struct stat target {};
    // stat follows the link that lstat only described, so the checks below concern what the link
    // leads to.
    if (::stat(path.c_str(), &target) != 0) {
        if (errno == ENOENT)
            throw StorageError("cannot write '" + path.string() + "': it is a link to nothing");
        throw StorageError(Describe("cannot write", path, errno));
    }
    const auto throughable = [](mode_t mode) {
        return S_ISREG(mode) || S_ISFIFO(mode) || S_ISCHR(mode);
    };
    if (!throughable(target.st_mode)) throw NotRegular("cannot write", path, target.st_mode);
    // Without waiting: a FIFO that nobody reads fails here instead of holding the program.
    const int truncate = S_ISREG(target.st_mode) ? O_TRUNC : 0;
    // A regular file reached through a link is truncated and rewritten in place, so the link
    // stays.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | truncate));
    if (fd.Get() < 0) {
        if (errno == ENXIO)
            throw StorageError("cannot write '" + path.string() + "': nobody reads the FIFO");
        throw StorageError(Describe("cannot write", path, errno));
    }
    struct stat opened {};
    // open resolves the name anew, so the type is checked again on what was really opened.
    if (::fstat(fd.Get(), &opened) != 0 || !throughable(opened.st_mode))
        throw StorageError("cannot write '" + path.string() + "': it changed while it was opened");
    // Non-blocking mode was for the open alone; left on, WriteAll would take EAGAIN from a full
    // pipe as a failure.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);  // a full pipe is waited on
    const bool written = WriteAll(fd.Get(), content);
    const int writeError = errno;
    if (!fd.Close() || !written)
        throw StorageError(Describe("cannot write", path, written ? errno : writeError));
}

void RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened or read further ends the
    // clean-up quietly.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        struct stat info {};
        // Name first, then type: a link or a folder with a matching name is left alone.
        if (IsTemporaryName(file.filename().string()) && ::lstat(file.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode))
            ::unlink(file.c_str());
    }
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix) {
    CheckWrite(path);
    std::filesystem::path target = path;
    target += std::string(suffix);
    for (int n = 1; Exists(target); ++n) {
        target = path;
        target += std::string(suffix) + "." + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0)
        throw StorageError(Describe("cannot move aside", path, errno));
    Written(path.parent_path());
    return target;
}

}  // namespace engine::Files
