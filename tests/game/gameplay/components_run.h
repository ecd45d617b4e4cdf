#pragma once

// The suites of the bombing run, gravity, sound and demo components run on the game's real
// resources with a few small scenes of their own laid over them.

#include <filesystem>
#include <string>

#include "engine/core/time.h"
#include "engine/storage/scratch_folder.h"
#include "support/level_run.h"

namespace componentstest {

// A copy of the game's resources with tests/fixtures/components on top, made once per run.
inline const std::filesystem::path& Root() {
    static storagetest::ScratchFolder folder;
    static const bool copied = [] {
        namespace fs = std::filesystem;
        fs::copy(SKYLOCK_RESOURCES_DIR, folder.Path(), fs::copy_options::recursive);
        fs::copy(SKYLOCK_FIXTURES_DIR "/components", folder.Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return true;
    }();
    (void)copied;
    return folder.Path();
}

// One of those scenes, stepped in frames of `frameTime` seconds.
inline support::LevelOptions Scene(std::string name, float frameTime = 0.01f) {
    support::LevelOptions o;
    o.root = Root();
    o.scene = std::move(name);
    o.frameTime = frameTime;
    return o;
}

// Runs frames until `seconds` of scaled game time have passed since `since`.
inline void StepUntil(support::LevelRun& run, double since, double seconds) {
    while (run.Engine().Time().time - since < seconds - 1e-6) run.Runner().Step();
}

}  // namespace componentstest
