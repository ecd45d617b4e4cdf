/*
 * Works out the save folder from the environment on first use and keeps it in a function-local
 * static; a name set after that first Path() call no longer changes the folder.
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

namespace {
const char* XdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return xdg && *xdg == '/' ? xdg : nullptr;
}
// An empty HOME counts as unset, since joining it would give the relative path
// .local/share/<name>.
const char* Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : nullptr;
}
}  // namespace

std::filesystem::path Default() {
    if (const char* xdg = XdgDataHome()) return std::filesystem::path(xdg) / Name();
    if (const char* home = Home()) return std::filesystem::path(home) / ".local" / "share" / Name();
    return std::filesystem::path(Name() + "-data");
}

bool DefaultIsWorkingFolder() {
    return !XdgDataHome() && !Home();
}

// An empty stored path means none is chosen yet, so after Set({}) the next call picks Default()
// again.
const std::filesystem::path& Path() {
    if (Current().empty()) Set(Default());
    return Current();
}

void Set(std::filesystem::path folder) {
    std::error_code ec;
    // Comes before the move below, which empties `folder` into the stored path.
    std::filesystem::create_directories(
        folder, ec);  // a folder that cannot be made shows at the first write
    Current() = std::move(folder);
}

}  // namespace engine::DataFolder
