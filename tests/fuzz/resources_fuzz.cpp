// Whatever bytes a resource file holds (a data asset, a template or a scene), loading it and
// building its objects either works or stops with a ResourceError; nothing else escapes.
// The file sits among the game's real resources, so paths in it can reach real assets.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/modules.h"
#include "fuzz_scratch.h"
#include "game/game.h"
#include "platform/headless/headless_runner.h"

namespace {

// The scratch folder, holding links to every folder of the real resources.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path r = fuzzing::ScratchFolder() / "resources";
        std::filesystem::create_directories(r);
        for (const auto& entry : std::filesystem::directory_iterator(SKYLOCK_RESOURCES_DIR))
            std::filesystem::create_directory_symlink(entry.path(), r / entry.path().filename());
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzing::WriteFile(Root() / "Fuzz.json", text);

    engine::EngineConfig config;
    config.resourcesRoot = Root();
    engine::Engine engine(config);
    engine::InstallEngineModules(engine);
    platform::InstallHeadlessBackends(engine, 540, 960);
    game::InstallGame(engine);
    try {
        engine::Asset* asset = engine.Resources().Load("Fuzz");
        if (auto* tree = dynamic_cast<engine::Template*>(asset)) {
            tree->Build(engine, nullptr);
            tree->Build(engine, nullptr, true);
        } else if (auto* scene = dynamic_cast<engine::SceneAsset*>(asset)) {
            scene->Build(engine);
        }
    } catch (const engine::ResourceError&) {
    }
    return 0;
}
