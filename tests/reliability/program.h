#pragma once

// Runs the real `skylock` program as a child process, the way a player or a script starts it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/scratch_folder.h"

namespace reliability {

struct ProgramEnd {
    int exitCode = -1;  // when it exited
    int signal = 0;     // when a signal ended it
    std::string err;    // everything it said on stderr
};

struct Launch {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::optional<uid_t> user;  // run as this user and group (needs root)
    std::filesystem::path errFile;
    std::filesystem::path outFile = "/dev/null";
    std::filesystem::path binary = SKYLOCK_BINARY;
    std::filesystem::path workingFolder = {};  // the test's own when empty
};

// Starts the program; stdout goes to `launch.outFile`, stderr to `launch.errFile`.
inline pid_t Start(const Launch& launch) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int out = ::open(launch.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(launch.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto& [name, value] : launch.env) ::setenv(name.c_str(), value.c_str(), 1);
    if (!launch.workingFolder.empty() && ::chdir(launch.workingFolder.c_str()) != 0) ::_exit(126);
    if (launch.user && (::setgid(*launch.user) != 0 || ::setuid(*launch.user) != 0)) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(launch.binary.c_str())};
    for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(launch.binary.c_str(), argv.data());
    ::_exit(127);
}

// Waits for the program to end; one still running after `seconds` (when given) is killed with
// SIGKILL, which the result then shows.
inline ProgramEnd Wait(pid_t child, const std::filesystem::path& errFile, double seconds = 0) {
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (seconds > 0 && ::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) ::kill(child, SIGKILL);
        ::usleep(2000);
    }
    if (seconds <= 0) ::waitpid(child, &status, 0);
    ProgramEnd end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.err = storagetest::Slurp(errFile);
    return end;
}

inline ProgramEnd RunToEnd(const Launch& launch, double seconds = 0) {
    return Wait(Start(launch), launch.errFile, seconds);
}

// The program and its resources copied into `folder`, a new folder inside a scratch folder of
// the temporary folder, where any user can run and read them (the checkout itself may sit in a
// folder that other users cannot enter).
struct Copies {
    std::filesystem::path binary;
    std::filesystem::path resources;
    // What a run of the copies needs in its environment: the copied resources, and the leak
    // checker's suppressions (of a sanitizer build) from a copy as well.
    std::vector<std::pair<std::string, std::string>> env;
};
inline Copies WorldReadableCopies(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    fs::permissions(folder.parent_path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0755));
    Copies copies{folder / "skylock", folder / "resources", {}};
    copies.env.emplace_back("SKYLOCK_RESOURCES", copies.resources.string());
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    std::string options = leakOptions ? leakOptions : "";
    const std::string key = "suppressions=";
    if (const size_t at = options.find(key); at != std::string::npos) {
        const size_t from = at + key.size();
        const size_t to = std::min(options.find(':', from), options.size());
        const fs::path suppressions = folder / "lsan.supp";
        fs::copy_file(options.substr(from, to - from), suppressions,
                      fs::copy_options::overwrite_existing);
        fs::permissions(suppressions, fs::perms(0644));
        options.replace(from, to - from, suppressions.string());
        copies.env.emplace_back("LSAN_OPTIONS", options);
    }
    fs::copy_file(SKYLOCK_BINARY, copies.binary, fs::copy_options::overwrite_existing);
    fs::remove_all(copies.resources);
    fs::copy(SKYLOCK_RESOURCES_DIR, copies.resources, fs::copy_options::recursive);
    fs::permissions(copies.binary, fs::perms(0755));
    for (const auto& entry : fs::recursive_directory_iterator(copies.resources))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
    return copies;
}

// Runs as a normal user: as the unprivileged "nobody" when the tests run as root (root reads
// and writes anywhere, which hides what a normal user meets), from copies that user can run,
// with a folder `open` that it may write in.
struct AsNormalUser {
    explicit AsNormalUser(const std::filesystem::path& scratch)
        : copies(WorldReadableCopies(scratch / "copies")), open(scratch / "open") {
        if (::geteuid() == 0) user = 65534;
        std::filesystem::create_directories(open);
        std::filesystem::permissions(open, std::filesystem::perms(0777));
    }
    // Its stderr goes to `open`/stderr.
    Launch Run(std::vector<std::string> args,
               const std::filesystem::path& outFile = "/dev/null") const {
        return {std::move(args), copies.env, user, open / "stderr", outFile, copies.binary};
    }

    Copies copies;
    std::filesystem::path open;
    std::optional<uid_t> user;
};

// Watches a data folder for finished saves of the player file.
class SaveWatch {
public:
    explicit SaveWatch(const std::filesystem::path& data)
        : _data(data), _fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (_fd < 0 || ::inotify_add_watch(_fd, data.c_str(), IN_MOVED_TO) < 0)
            throw std::runtime_error("cannot watch " + data.string());
    }
    ~SaveWatch() { ::close(_fd); }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    // Waits (up to `seconds`) until a save of the player file holds a level of at least
    // `level`; returns whether one did. Each finished save renames a temporary file to
    // "PlayerData".
    bool WaitForLevel(int level, double seconds) {
        alignas(inotify_event) char buffer[4096];
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::read(_fd, buffer, sizeof buffer);
            bool saved = false;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len && std::string(event->name) == "PlayerData") saved = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            const std::string text = storagetest::Slurp(_data / "PlayerData");
            const std::string key = "\"_level\":";
            const size_t at = text.find(key);
            if (saved && at != std::string::npos &&
                std::atoi(text.c_str() + at + key.size()) >= level)
                return true;
        }
        return false;
    }

private:
    std::filesystem::path _data;
    int _fd;
};

// Whether the run said what a sanitizer says when it finds a fault (the sanitizer's own exit
// status may look like an ordinary failure).
inline bool SanitizerSpoke(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos ||
           err.find("runtime error:") != std::string::npos;
}

// The whole file in one read (the scratch folder's Slurp goes byte by byte, too slow for the
// large files of these tests).
inline std::string ReadAll(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

// A copy of the game's resources whose levels all last `seconds` (no growth from one level to
// the next), so that a run passes many level ends, and their saves, in little time.
inline std::filesystem::path ShortLevelResources(const std::filesystem::path& folder,
                                                 double seconds) {
    std::filesystem::remove_all(folder);
    std::filesystem::copy(SKYLOCK_RESOURCES_DIR, folder, std::filesystem::copy_options::recursive);
    const std::filesystem::path world = folder / "Settings/GlobalSettings/WorldSettings.json";
    std::string text = ReadAll(world);
    const auto set = [&text](const std::string& field, double value) {
        const size_t key = text.find("\"" + field + "\"");
        const size_t colon = text.find(':', key);
        const size_t end = text.find_first_of(",}", colon);
        if (key == std::string::npos || colon == std::string::npos || end == std::string::npos)
            throw std::runtime_error("WorldSettings.json has no " + field);
        text.replace(colon + 1, end - colon - 1, std::string(" ") + std::to_string(value));
    };
    set("_levelTime", seconds);
    set("_deltaLevelTime", 0.0);
    std::ofstream(world, std::ios::binary | std::ios::trunc) << text;
    return folder;
}

// How many lines of `text` hold `part`.
inline int LinesWith(const std::string& text, const std::string& part) {
    int n = 0;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        if (text.substr(begin, end - begin).find(part) != std::string::npos) ++n;
        begin = end + 1;
    }
    return n;
}

}  // namespace reliability
