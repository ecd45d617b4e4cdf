// Every resource a scene reads is needed: a copy of the resources without one of its files, or
// with a template emptied of its components, stops the program as the scene starts, naming the
// file (exit status 1), never with a signal and never playing on without it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "program.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// Files that no scene reads: notes and licences, the kinds of the pooled factories that the
// game never builds, the windows the game never opens, and the local store's catalogue
// (without which the store is unavailable, as a phone's store can be).
bool ReadByNoScene(const std::string& file) {
    static const char* const unread[] = {
        "Fonts/LICENSE",       "Sprites/README.md", "Entities/",     "GameResurces/",
        "UI/Windows/Complete", "UI/Windows/Fail",   "Store/Catalog",
    };
    return std::any_of(std::begin(unread), std::end(unread),
                       [&](const char* part) { return file.rfind(part, 0) == 0; });
}

// Templates whose root needs no component of its own: the explosion and the bomb are only
// pictures (an empty one shows nothing), and the pooled factories' kinds are never built.
bool NeedsNoComponent(const std::string& file) {
    return file == "Templates/Explosion.json" || file == "Templates/Bomb.json" ||
           file.rfind("Entities/", 0) == 0 || file.rfind("GameResurces/", 0) == 0;
}

struct Breakage {
    std::string file;  // relative to the resources
    bool needed;       // whether the program must stop
    std::vector<std::string> said;
};

class MissingResources : public ::testing::Test {
protected:
    // Runs the game's first level on each broken copy, then the demo on the copies the game
    // ran with, four programs at a time; the end of the last run of each.
    std::vector<ProgramEnd> PlayEach(
        const std::vector<Breakage>& cases,
        const std::function<void(const fs::path&, const Breakage&)>& breakIt) {
        const fs::path base = ShortLevelResources(scratch / "base", 1.0);
        std::vector<Launch> games, demos;
        for (size_t i = 0; i < cases.size(); ++i) {
            const fs::path folder = scratch / std::to_string(i);
            fs::create_directories(folder);
            // Linked, not copied: a hundred copies of the resources would fill a small disk.
            // A case that changes a file replaces it (see the template case below), so the base
            // and the other copies keep theirs.
            fs::copy(base, folder / "resources",
                     fs::copy_options::recursive | fs::copy_options::create_hard_links);
            breakIt(folder / "resources", cases[i]);
            const std::vector<std::pair<std::string, std::string>> env = {
                {"SKYLOCK_RESOURCES", (folder / "resources").string()}};
            const std::string data = (folder / "data").string();
            games.push_back({{"--headless", "--autoplay", "--levels", "1", "--max-seconds", "30",
                              "--data-dir", data},
                             env,
                             std::nullopt,
                             folder / "game.err"});
            demos.push_back(
                {{"--headless", "--demo", "Demo", "--max-seconds", "4", "--data-dir", data},
                 env,
                 std::nullopt,
                 folder / "demo.err"});
        }
        std::vector<ProgramEnd> ends = RunAll(games);
        std::vector<Launch> second;
        std::vector<size_t> which;
        for (size_t i = 0; i < ends.size(); ++i)
            if (ends[i].signal == 0 && ends[i].exitCode == 0) {
                second.push_back(demos[i]);
                which.push_back(i);
            }
        const std::vector<ProgramEnd> demoEnds = RunAll(second);
        for (size_t k = 0; k < which.size(); ++k) ends[which[k]] = demoEnds[k];
        return ends;
    }

    static std::vector<ProgramEnd> RunAll(const std::vector<Launch>& launches) {
        std::vector<ProgramEnd> ends;
        for (size_t first = 0; first < launches.size(); first += 4) {
            const size_t last = std::min(first + 4, launches.size());
            std::vector<pid_t> running;
            for (size_t i = first; i < last; ++i) running.push_back(Start(launches[i]));
            for (size_t i = first; i < last; ++i)
                ends.push_back(Wait(running[i - first], launches[i].errFile));
        }
        return ends;
    }

    static void Check(const std::vector<Breakage>& cases, const std::vector<ProgramEnd>& ends) {
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].file);
            EXPECT_EQ(ends[i].signal, 0) << ends[i].err;
            EXPECT_FALSE(SanitizerSpoke(ends[i].err)) << ends[i].err;
            EXPECT_EQ(ends[i].exitCode, cases[i].needed ? 1 : 0) << ends[i].err;
            if (!cases[i].needed) continue;
            for (const std::string& part : cases[i].said)
                EXPECT_NE(ends[i].err.find(part), std::string::npos) << part << "\n" << ends[i].err;
        }
    }

    storagetest::ScratchFolder scratch;
};

TEST_F(MissingResources, EachFileASceneReadsStopsTheProgramNamingItWhenItIsGone) {
    std::vector<Breakage> cases;
    for (const auto& entry : fs::recursive_directory_iterator(SKYLOCK_RESOURCES_DIR)) {
        if (!entry.is_regular_file()) continue;
        const fs::path file = fs::relative(entry.path(), SKYLOCK_RESOURCES_DIR);
        const std::string name = file.generic_string();
        // Named by its folder and its name: as a path in the resources, or as the record or
        // window type that the folder lacks.
        cases.push_back({name,
                         !ReadByNoScene(name),
                         {file.parent_path().generic_string(), file.stem().string()}});
    }
    ASSERT_GT(cases.size(), 50u);
    Check(cases,
          PlayEach(cases, [](const fs::path& r, const Breakage& c) { fs::remove(r / c.file); }));
}

TEST_F(MissingResources, ATemplateEmptiedOfItsComponentsStopsTheProgramNamingIt) {
    std::vector<Breakage> cases;
    for (const auto& entry : fs::recursive_directory_iterator(SKYLOCK_RESOURCES_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::json doc = nlohmann::json::parse(ReadAll(entry.path()));
        if (doc.value("type", "") != "Template") continue;
        const std::string name = fs::relative(entry.path(), SKYLOCK_RESOURCES_DIR).generic_string();
        cases.push_back({name, !NeedsNoComponent(name), {name, "'root.components'"}});
    }
    ASSERT_GT(cases.size(), 10u);
    Check(cases, PlayEach(cases, [](const fs::path& r, const Breakage& c) {
              nlohmann::json doc = nlohmann::json::parse(ReadAll(r / c.file));
              doc["root"]["components"] = nlohmann::json::array();
              fs::remove(r / c.file);  // a link to the base's file: write a file of its own
              storagetest::Spit(r / c.file, doc.dump());
          }));
}

}  // namespace
