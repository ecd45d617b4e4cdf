#pragma once

// A data folder of a benchmark's own, so that runs never touch the user's saves.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/data_folder.h"
#include "game/persistence/save_manager.h"

// A data folder under the system's temporary folder, removed when the game is done with it.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skylock-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        _path = pattern;
        engine::DataFolder::Set(_path);
        game::SaveManager::Reset();
    }
    ~TempDataFolder() {
        game::SaveManager::Reset();
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

private:
    std::filesystem::path _path;
};
