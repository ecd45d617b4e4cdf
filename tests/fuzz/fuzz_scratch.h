#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace fuzzing {

// A folder of this process that each input is written into (in memory when /dev/shm exists,
// so that the many writes of a run stay cheap).
inline const std::filesystem::path& ScratchFolder() {
    // Removed when the fuzzer exits.
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder{[] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path f = base / ("skylock-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }()};
    return folder.path;
}

// Empties the scratch folder and makes it again.
inline void ClearScratch() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
    std::filesystem::create_directories(ScratchFolder());
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
