#pragma once

// A fresh temporary folder per test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/data_folder.h"

namespace storagetest {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skylock-test-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's inside the string's own buffer, so the
        // path is valid only after this call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which a destructor must not
        // let out.
        std::filesystem::remove_all(_path, ec);
    }
    // Two copies would share one folder, and the first to go would delete it under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// A scratch folder that is the game's data folder while it lives: the folder before is the
// data folder again once it goes, before its files are removed.
class ScratchDataFolder : public ScratchFolder {
public:
    ScratchDataFolder() : _previous(engine::DataFolder::Path()) { engine::DataFolder::Set(Path()); }
    ~ScratchDataFolder() { engine::DataFolder::Set(_previous); }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::filesystem::path _previous;
};

// The whole file as bytes; empty when it is missing.
inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace storagetest
