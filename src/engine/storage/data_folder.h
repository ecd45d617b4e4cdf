#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The per-user folder where save files live.
namespace DataFolder {

// Names the application's own folder in the user's data folder ("engine" until it is named;
// the engine names it from EngineConfig::applicationName).
void SetApplicationName(std::string name);
// $XDG_DATA_HOME/<name> (when it is an absolute path: a relative one is ignored, as the XDG
// rules say), else ~/.local/share/<name>, else ./<name>-data.
std::filesystem::path Default();
// Whether Default() is the last of those, a folder of the working directory, because neither
// XDG_DATA_HOME nor HOME names a home for it.
bool DefaultIsWorkingFolder();
// The folder in use; Default() until Set is called. It is created when missing.
const std::filesystem::path& Path();
void Set(std::filesystem::path folder);

}  // namespace DataFolder
}  // namespace engine
