// skylock: the program. Parses the command line, builds the engine with the game, and runs
// it in a window or headless.

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resource_error.h"
#include "engine/modules.h"
#include "engine/random/random.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
#include "game/app/autoplay.h"
#include "game/app/program_options.h"
#include "game/app/run_report.h"
#include "game/game.h"
#include "platform/headless/headless_runner.h"
#if SKYLOCK_HAS_SDL
#include "platform/sdl/sdl_module.h"
#endif
#ifdef SKYLOCK_SDL_MODULE
#include <dlfcn.h>
#endif
#if SKYLOCK_WEB
#include "platform/web/save_sync.h"
#include "platform/web/svg_raster.h"
#include "platform/web/web_page.h"
#endif

namespace {

// Set when SIGTERM, SIGHUP or SIGINT asks the run to end: it then ends as a closed window
// does, saving and writing its report. A second such signal ends the program at once.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    stopSignal = signal;
}

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

bool RunShouldEnd(engine::Engine& engine, const game::ProgramOptions& o) {
    return stopSignal != 0 || (o.maxSeconds > 0 && engine.Time().time >= o.maxSeconds - 1e-9);
}

int RunHeadless(engine::Engine& engine, const game::ProgramOptions& o) {
    const float frame = 1.0f / 60.0f;
    while (!engine.QuitRequested() && !RunShouldEnd(engine, o)) engine.RunFrame(frame);
    engine.Shutdown();
    return 0;
}

#if SKYLOCK_HAS_SDL
// The window backend. The desktop program loads it from the module beside its own file, only
// when it opens a window, so that a headless run never loads SDL and the libraries behind it;
// the browser build has it linked in. Null, said on stderr, when the module cannot be loaded.
const platform::sdl::ModuleEntry* LoadWindowBackend() {
#ifdef SKYLOCK_SDL_MODULE
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "skylock: cannot find the program's own folder: %s\n",
                     ec.message().c_str());
        return nullptr;
    }
    const std::filesystem::path module = program.parent_path() / SKYLOCK_SDL_MODULE;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle ? dlsym(handle, "skylock_sdl_module") : nullptr;
    if (!entry) {
        std::fprintf(stderr, "skylock: cannot load the window backend %s: %s\n", module.c_str(),
                     dlerror());
        return nullptr;
    }
    return reinterpret_cast<const platform::sdl::ModuleEntry* (*)()>(entry)();
#else
    return skylock_sdl_module();
#endif
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const game::ParseResult parsed =
        game::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "skylock: %s\n%s", parsed.error.c_str(), game::OptionsHelp().c_str());
        return 2;
    }
    const game::ProgramOptions& o = parsed.options;
    if (o.help) {
        std::fputs(game::OptionsHelp().c_str(), stdout);
        return 0;
    }
    if (o.headless && o.maxSeconds <= 0 && o.levels <= 0) {
        std::fprintf(
            stderr,
            "skylock: a headless run needs an end: --max-seconds S, or --autoplay --levels N\n");
        return 2;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    try {
        // Named before the folder is first looked at: the lock below is taken in it.
        engine::DataFolder::SetApplicationName(game::ApplicationName);
        if (!o.dataDir.empty()) engine::DataFolder::Set(o.dataDir);
#if SKYLOCK_WEB
        platform::web::InstallSaveSync();
        platform::web::InstallVibration();
#endif
        if (o.seed) engine::Random::Seed(*o.seed);
        const bool windowed = !o.headless;
#if SKYLOCK_HAS_SDL
        const platform::sdl::ModuleEntry* window = windowed ? LoadWindowBackend() : nullptr;
        if (windowed && !window) return 1;
        if (windowed && o.screenshotFile.empty() && o.maxSeconds <= 0 &&
            !window->displayAvailable()) {
            std::fprintf(stderr,
                         "skylock: no display to open a window on.\n"
                         "Run headless with --headless --max-seconds S (or --autoplay), or take a "
                         "screenshot with --screenshot FILE --screenshot-at S.\n");
            return 1;
        }
#endif
        // Held to the end of the run: no other copy reads or writes this folder meanwhile.
        const engine::FolderLock folderLock(engine::DataFolder::Path());
        if (folderLock.GetState() == engine::FolderLock::State::InUse) {
            const std::string message = "The save folder " + engine::DataFolder::Path().string() +
                                        " is in use by another copy of skylock that is running."
                                        " Close that one first, or give this one another"
                                        " --data-dir.";
            std::fprintf(stderr, "skylock: %s\n", message.c_str());
#if SKYLOCK_HAS_SDL
            if (window) window->showMessage(game::ApplicationName, message);
#endif
            return 1;
        }
        if (folderLock.GetState() == engine::FolderLock::State::Owned)
            engine::Files::RemoveLeftoverTemporaries(engine::DataFolder::Path());
        CatchStopSignals();
        engine::EngineConfig config;
        config.applicationName = game::ApplicationName;
        // A developer setting: tests and the soak run point the program at a changed copy.
        const char* resources = std::getenv("SKYLOCK_RESOURCES");
        config.resourcesRoot = resources && *resources ? resources : SKYLOCK_RESOURCES_DIR;
        if (std::error_code ec; !std::filesystem::is_directory(config.resourcesRoot, ec)) {
            std::fprintf(stderr, "skylock: the resources folder '%s' does not exist\n",
                         config.resourcesRoot.string().c_str());
            return 1;
        }
        engine::Engine engine(config);
        engine::InstallEngineModules(engine);
        if (!windowed) platform::InstallHeadlessBackends(engine, o.windowWidth, o.windowHeight);
        game::InstallGame(engine);
        auto& report =
            engine.AddSystem(std::make_unique<game::RunReport>(engine, !o.reportFile.empty()));
        if (o.autoplay)
            engine.AddSystem(std::make_unique<game::Autoplay>(engine, report, o.levels));
        auto wallSeconds = [wallStart] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart)
                .count();
        };
        auto finish = [&](int status) {
            if (!o.reportFile.empty() && !report.Write(o.reportFile, wallSeconds())) return 1;
            return status;
        };
        const std::string firstScene = o.demo.empty() ? "Game" : o.demo;
        if (o.demo.empty()) game::CheckGameResources(engine);
        if (!windowed) {
            engine.Scenes().LoadSceneNow(firstScene);
            return finish(RunHeadless(engine, o));
        }
#if SKYLOCK_HAS_SDL
        platform::sdl::WindowOptions w;
        w.title = game::ApplicationName;
        w.width = o.windowWidth;
        w.height = o.windowHeight;
        w.screenshotFile = o.screenshotFile;
        w.screenshotAt = o.screenshotAt;
        w.shouldStop = [&engine, &o] { return RunShouldEnd(engine, o); };
        w.onOpened = [&engine, &firstScene] { engine.Scenes().LoadSceneNow(firstScene); };
#if SKYLOCK_WEB
        w.onFirstFrame = [] { platform::web::FirstFrameShown(); };
        w.vectorRasteriser = [](const std::string& file, int width, int height,
                                std::vector<std::uint8_t>& rgba) {
            using platform::sdl::RasterAnswer;
            switch (platform::web::RasteriseSvg(file, width, height, rgba)) {
                case platform::web::SvgRaster::Ready:
                    return RasterAnswer::Ready;
                case platform::web::SvgRaster::Pending:
                    return RasterAnswer::Pending;
                default:
                    return RasterAnswer::Failed;
            }
        };
        // The page learns of the end of the run here: main itself has returned long before.
        w.onFinished = [&finish, &report, &wallSeconds](int status) {
            const int exitStatus = finish(status);
            platform::web::PublishReport(report.ToJson(wallSeconds()), exitStatus);
        };
#endif
        return finish(window->runWindowed(engine, w));
#else
        std::fprintf(stderr, "skylock: this build has no window; run with --headless\n");
        return 1;
#endif
    } catch (const engine::ResourceError& e) {
        std::fprintf(stderr, "skylock: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skylock: %s\n", e.what());
        return 1;
    }
}
