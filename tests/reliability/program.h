#pragma once

// Runs the real `skylock` program as a child process, the way a player or a script starts it.

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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
};

// Starts the program; stdout is dropped, stderr goes to `launch.errFile`.
inline pid_t Start(const Launch& launch) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int out = ::open("/dev/null", O_WRONLY);
    const int err = ::open(launch.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto& [name, value] : launch.env) ::setenv(name.c_str(), value.c_str(), 1);
    if (launch.user && (::setgid(*launch.user) != 0 || ::setuid(*launch.user) != 0)) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(SKYLOCK_BINARY)};
    for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(SKYLOCK_BINARY, argv.data());
    ::_exit(127);
}

inline ProgramEnd Wait(pid_t child, const std::filesystem::path& errFile) {
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramEnd end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.err = storagetest::Slurp(errFile);
    return end;
}

inline ProgramEnd RunToEnd(const Launch& launch) {
    return Wait(Start(launch), launch.errFile);
}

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
        text.replace(colon + 1, end - colon - 1, " " + std::to_string(value));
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
