/*
 * Builds small install trees on disk and checks which resources folder and which window module the
 * lookup functions pick from them. Each test lays out a Tree, asks FindResources or
 * FindWindowModule about a program folder inside it, and compares the answer with the canonical
 * path of the expected entry. A failed lookup is expected to give an empty path together with an
 * error that says what was sought.
 */
#include "game/app/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/scratch_folder.h"

using game::FindResources;
using game::FindWindowModule;
using game::FoundPath;
using game::InstallLayout;
namespace fs = std::filesystem;

namespace {

// A prefix P with the program in P/bin, a build folder B and a source tree S, with the folders
// and files a case adds.
struct Tree {
    // S/resources exists in every tree, so a case that finds nothing shows the source tree was
    // refused, not that it was absent. Folders are made before files, so a file's parent can be
    // listed among the folders.
    Tree(const std::vector<std::string>& folders, const std::vector<std::string>& files = {}) {
        for (const char* folder : {"P/bin", "B", "S/resources"})
            fs::create_directories(scratch / folder);
        for (const std::string& folder : folders) fs::create_directories(scratch / folder);
        for (const std::string& file : files) storagetest::Spit(scratch / file, "x");
    }
    // The build folder is B in every layout, so passing "B" as the program folder is what makes a
    // case a build, and "P/bin" an installed copy.
    InstallLayout Layout(const std::string& programFolder, std::string variable = "") const {
        return {scratch / programFolder, scratch / "B", scratch / "S/resources", variable};
    }
    // canonical throws for a path that does not exist, so this serves only for entries the tree
    // has made.
    fs::path Real(const std::string& relative) const { return fs::canonical(scratch / relative); }

    storagetest::ScratchFolder scratch;
};

TEST(InstallLayoutTest, ResourcesComeFromTheProgramsOwnPlaceAndTheSourceTreeOnlyForABuild) {
    struct Case {
        const char* name;
        std::vector<std::string> folders, files;
        const char* programFolder;
        const char* expected;  // nullptr: not found
    };
    const Case cases[] = {
        {"installed", {"P/share/skylock/resources"}, {}, "P/bin", "P/share/skylock/resources"},
        {"one folder", {"P/bin/resources"}, {}, "P/bin", "P/bin/resources"},
        {"installed before one folder",
         {"P/share/skylock/resources", "P/bin/resources"},
         {},
         "P/bin",
         "P/share/skylock/resources"},
        {"a file is no folder",
         {"P/share/skylock"},
         {"P/share/skylock/resources", "P/bin/resources"},
         "P/bin",
         nullptr},
        {"a build falls back to the source tree", {}, {}, "B", "S/resources"},
        {"a build's own resources come first", {"B/resources"}, {}, "B", "B/resources"},
        {"an installed copy never reads the source tree", {}, {}, "P/bin", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tree tree(c.folders, c.files);
        const FoundPath found = FindResources(tree.Layout(c.programFolder));
        if (c.expected) {
            EXPECT_EQ(found.path, tree.Real(c.expected));
        } else {
            // Both not-found cases run from P/bin, which makes P/share/skylock/resources the
            // installed place to look for in the message.
            EXPECT_TRUE(found.path.empty()) << found.path;
            // The message names where the resources were looked for.
            EXPECT_NE(found.error.find((tree.scratch / "P/share/skylock/resources").string()),
                      std::string::npos)
                << found.error;
        }
    }
}

// The installed resources exist here too, so an empty result for "none" proves that a bad variable
// is not replaced by them.
TEST(InstallLayoutTest, TheVariableIsTakenFromTheWorkingFolderAndNeverPassedOver) {
    const Tree tree({"P/share/skylock/resources", "work/copy"});
    const fs::path before = fs::current_path();
    fs::current_path(tree.scratch / "work");
    const FoundPath relative = FindResources(tree.Layout("P/bin", "copy"));
    const FoundPath missing = FindResources(tree.Layout("P/bin", "none"));
    // The working folder belongs to the whole process, so it is put back before the checks.
    fs::current_path(before);
    EXPECT_EQ(relative.path, tree.Real("work/copy"));
    EXPECT_TRUE(missing.path.empty());
    EXPECT_NE(missing.error.find("'none' (SKYLOCK_RESOURCES)"), std::string::npos);
}

TEST(InstallLayoutTest, TheWindowModuleIsARegularFileInLibSkylockElseBesideTheProgram) {
    const Tree both({"P/lib/skylock"}, {"P/lib/skylock/m.so", "P/bin/m.so"});
    EXPECT_EQ(FindWindowModule(both.scratch / "P/bin", "m.so").path,
              both.Real("P/lib/skylock/m.so"));
    const Tree beside({"P/lib/skylock/m.so"}, {"P/bin/m.so"});  // a folder is passed over
    EXPECT_EQ(FindWindowModule(beside.scratch / "P/bin", "m.so").path, beside.Real("P/bin/m.so"));
    const Tree none({});
    const FoundPath missing = FindWindowModule(none.scratch / "P/bin", "m.so");
    EXPECT_TRUE(missing.path.empty());
    EXPECT_NE(missing.error.find("m.so"), std::string::npos);
}

}  // namespace
