#pragma once

#include <filesystem>

namespace engine {

// The per-user folder where save files live.
namespace DataFolder {

// $XDG_DATA_HOME/skylock, else ~/.local/share/skylock, else ./skylock-data.
std::filesystem::path Default();
// The folder in use; Default() until Set is called. It is created when missing.
const std::filesystem::path& Path();
void Set(std::filesystem::path folder);

}  // namespace DataFolder
}  // namespace engine
