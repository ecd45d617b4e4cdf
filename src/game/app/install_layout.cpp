/*
 * Finds the program's own folder, its resources and its window module by trying places on the disk
 * in a fixed order and taking the first that fits. Disk errors do not throw: the filesystem calls
 * take an error code, and a failed search returns an empty path with a text that tells where it
 * looked.
 */
#include "game/app/install_layout.h"

#include <initializer_list>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

// An error makes is_directory return false, so a path that cannot be examined counts as no folder.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// `path` with its links and dot folders resolved, so that messages and later reads name the
// folder the program settled on at its start.
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    // When the disk cannot resolve the path, it is at least tidied as text.
    return ec ? path.lexically_normal() : resolved;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Compares what the paths lead to, so two spellings of one folder match. An empty path matches
    // nothing.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

fs::path ProgramFolder(std::string& error) {
    std::error_code ec;
    // On Linux this link names the running executable, whatever the working folder is.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "cannot find the program's own folder: " + ec.message();
        return {};
    }
    return Resolved(program).parent_path();
}

FoundPath FindResources(const InstallLayout& layout) {
    // A set variable decides alone: when its folder is missing, the search ends here with an
    // error.
    if (!layout.resourcesVariable.empty()) {
        std::error_code ec;
        const fs::path folder = fs::absolute(layout.resourcesVariable, ec);
        if (!ec && IsFolder(folder)) return {Resolved(folder), {}};
        return {{},
                "the resources folder '" + layout.resourcesVariable +
                    "' (SKYLOCK_RESOURCES) does not exist"};
    }
    std::string looked;
    if (!layout.programFolder.empty()) {
        for (const fs::path& candidate :
             {layout.programFolder / ".." / "share" / "skylock" / "resources",
              layout.programFolder / "resources"}) {
            // For a program in /opt/bin this tries /opt/share/skylock/resources, then
            // /opt/bin/resources. Removing the ".." as text keeps the error message readable.
            const fs::path folder = candidate.lexically_normal();
            if (IsFolder(folder)) return {Resolved(folder), {}};
            looked += (looked.empty() ? "" : ", ") + folder.string();
        }
    }
    // Only a program that was never installed may read the source tree: an installed one
    // that lost its resources says so rather than playing a checkout's.
    if (SameFolder(layout.programFolder, layout.buildFolder) && IsFolder(layout.sourceResources))
        return {Resolved(layout.sourceResources), {}};
    return {{},
            "cannot find the game's resources (looked in " +
                (looked.empty() ? std::string("no folder") : looked) +
                "); set SKYLOCK_RESOURCES to the resources folder"};
}

FoundPath FindWindowModule(const fs::path& programFolder, const std::string& moduleName) {
    std::string looked;
    for (const fs::path& candidate :
         {programFolder / ".." / "lib" / "skylock" / moduleName, programFolder / moduleName}) {
        const fs::path file = candidate.lexically_normal();
        // A folder that happens to have the module's name is passed over.
        if (IsRegularFile(file)) return {Resolved(file), {}};
        looked += (looked.empty() ? "" : ", ") + file.string();
    }
    return {{}, "cannot find the window backend " + moduleName + " (looked at " + looked + ")"};
}

}  // namespace game
