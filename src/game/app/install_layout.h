#pragma once

#include <filesystem>
#include <string>

namespace game {

// Where the desktop program finds what it was installed with, relative to its own file so that
// an installed copy plays wherever its prefix is moved:
//   P/bin/skylock, P/lib/skylock/<window module>, P/share/skylock/resources   (installed)
//   D/skylock, D/<window module>, D/resources                                 (one folder)
// A program still in the folder it was built in falls back to the source tree's resources.
struct InstallLayout {
    std::filesystem::path programFolder;  // the folder of the running program's own file
    std::filesystem::path buildFolder;    // the folder the build put the program in
    std::filesystem::path sourceResources;
    std::string resourcesVariable;  // SKYLOCK_RESOURCES, a developer setting: empty when unset
};

struct FoundPath {
    std::filesystem::path path;  // absolute; empty when nothing was found
    std::string error;           // what was looked for, and where, when nothing was
};

// The folder of the running program's own file, with every link resolved; empty when the
// system cannot tell (the error says why).
std::filesystem::path ProgramFolder(std::string& error);

// The resources folder: the variable's folder when it is set (a relative one taken from the
// working folder, once, at the start), else the first of the installed and the one-folder
// layouts that holds a folder of resources, else the source tree's for a program in its build
// folder. A set variable that names no folder is an error, never passed over.
FoundPath FindResources(const InstallLayout& layout);

// The window module: a regular file named `moduleName` in lib/skylock beside the program's
// bin folder, else beside the program.
FoundPath FindWindowModule(const std::filesystem::path& programFolder,
                           const std::string& moduleName);

}  // namespace game
