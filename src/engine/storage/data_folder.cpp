/*
 * Holds the application name and the chosen folder in function-local statics, and settles the
 * folder at the first Path call if Set has not.
 */
#include "engine/storage/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace engine::DataFolder {

namespace {
std::filesystem::path& Current() {
    static std::filesystem::path folder;
    return folder;
}
std::string& Name() {
    static std::string name = "engine";
    return name;
}
}  // namespace

void SetApplicationName(std::string name) {
    Name() = std::move(name);
}

std::filesystem::path Default() {
    // A variable set to nothing counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / Name();
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / Name();
    return std::filesystem::path(Name() + "-data");
}

const std::filesystem::path& Path() {
    // Once settled, the folder stays until Set: a later SetApplicationName changes what Default
    // returns, not what Path does.
    if (Current().empty()) Set(Default());
    return Current();
}

void Set(std::filesystem::path folder) {
    std::error_code ec;
    std::filesystem::create_directories(
        folder, ec);  // a folder that cannot be made shows at the first write
    Current() = std::move(folder);
}

}  // namespace engine::DataFolder
