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
#include <optional>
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
#include "game/app/core.h"
#include "game/app/install_layout.h"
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

// Everything a run holds until it ends, kept in main's own frame. In the browser the call that
// hands the frames to the browser's loop never returns: the stack is rewound to main's frame,
// so what a function main called kept on its own frame is gone while the frames go on, and
// only main's stays.
struct Run {
    explicit Run(const game::ProgramOptions& o)
        : options(o), wallStart(std::chrono::steady_clock::now()) {}

    const game::ProgramOptions& options;
    std::chrono::steady_clock::time_point wallStart;
#if SKYLOCK_HAS_SDL
    const platform::sdl::ModuleEntry* window = nullptr;  // none for a headless run
#endif
    // Held to the end of the run: no other copy reads or writes this folder meanwhile.
    std::optional<engine::FolderLock> folderLock;
    std::optional<engine::Engine> engine;
    game::RunReport* report = nullptr;
    std::string firstScene;

    double WallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    // The program's exit status for a run that ended with this one: the report, when asked
    // for, is written first, and one that cannot be written fails the run.
    int Finish(int status) const {
        if (!options.reportFile.empty() && !report->Write(options.reportFile, WallSeconds()))
            return 1;
        return status;
    }
};

int RunHeadless(Run& run) {
    engine::Engine& engine = *run.engine;
    engine.Scenes().LoadSceneNow(run.firstScene);
    const float frame = 1.0f / 60.0f;
    while (!engine.QuitRequested() && !RunShouldEnd(engine, run.options)) engine.RunFrame(frame);
    engine.Shutdown();
    return run.Finish(0);
}

// Where the program looks for its resources. SKYLOCK_RESOURCES is a developer setting: tests
// and the soak run point the program at a changed copy.
game::InstallLayout ProgramLayout() {
    game::InstallLayout layout;
    const char* variable = std::getenv("SKYLOCK_RESOURCES");
    if (variable) layout.resourcesVariable = variable;
#if SKYLOCK_WEB
    layout.programFolder = layout.buildFolder = "/";
    layout.sourceResources = SKYLOCK_RESOURCES_DIR;  // packed into the page's data
#else
    std::string error;
    layout.programFolder = game::ProgramFolder(error);
    layout.buildFolder = SKYLOCK_BUILD_DIR;
    layout.sourceResources = SKYLOCK_RESOURCES_DIR;
#endif
    return layout;
}

#if SKYLOCK_HAS_SDL
// The window backend. The desktop program loads it from its module (see InstallLayout), only
// when it opens a window, so that a headless run never loads SDL and the libraries behind it;
// the browser build has it linked in. Null, said on stderr, when the module cannot be loaded.
const platform::sdl::ModuleEntry* LoadWindowBackend() {
#ifdef SKYLOCK_SDL_MODULE
    std::string error;
    const game::FoundPath found =
        game::FindWindowModule(game::ProgramFolder(error), SKYLOCK_SDL_MODULE);
    if (found.path.empty()) {
        std::fprintf(stderr, "skylock: %s\n", found.error.c_str());
        return nullptr;
    }
    const std::filesystem::path& module = found.path;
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

// What a window is told on every system: its size, the screenshot, when the run ends.
platform::sdl::WindowOptions WindowOptionsFor(Run& run) {
    const game::ProgramOptions& o = run.options;
    platform::sdl::WindowOptions w;
    w.title = game::ApplicationName;
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.screenshotFile = o.screenshotFile;
    w.screenshotAt = o.screenshotAt;
    w.screenshotCount = o.screenshotCount;
    w.screenshotEvery = o.screenshotEvery;
    w.shouldStop = [&run] { return RunShouldEnd(*run.engine, run.options); };
    w.onOpened = [&run] { run.engine->Scenes().LoadSceneNow(run.firstScene); };
    return w;
}

#if !SKYLOCK_WEB
int RunWindow(Run& run) {
    return run.Finish(run.window->runWindowed(*run.engine, WindowOptionsFor(run)));
}
#endif
#endif

#if SKYLOCK_WEB
// The browser's window: the page is told of the first frame and of the end of the run, may ask
// whether a level is in play and pause it, and draws the vector pictures SDL_image cannot.
int RunWeb(Run& run) {
    platform::sdl::WindowOptions w = WindowOptionsFor(run);
    w.onFirstFrame = [] { platform::web::FirstFrameShown(); };
    engine::Engine& engine = *run.engine;
    platform::web::ServeLevelQueries(engine, [&engine] { return game::LevelInPlay(engine); });
    w.onFrameShown = [told = 0]() mutable {
        if (told == game::Core::EndWindowsOpened()) return;
        told = game::Core::EndWindowsOpened();
        platform::web::EndWindowShown();
    };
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
    // The page learns of the end of the run here: main never returns in the browser, whose
    // loop runs the frames once the first is drawn.
    w.onFinished = [&run](int status) {
        const int exitStatus = run.Finish(status);
        platform::web::PublishReport(run.report->ToJson(run.WallSeconds()), exitStatus);
    };
    return run.Finish(run.window->runWindowed(*run.engine, w));
}
#endif

// Names the save folder, the first thing the program settles: its lock is taken in it.
void SetUpDataFolder(const game::ProgramOptions& o) {
    engine::DataFolder::SetApplicationName(game::ApplicationName);
    if (!o.dataDir.empty()) engine::DataFolder::Set(o.dataDir);
    if (o.dataDir.empty() && engine::DataFolder::DefaultIsWorkingFolder()) {
        std::error_code ec;
        std::fprintf(stderr,
                     "skylock: neither XDG_DATA_HOME nor HOME is set: the game saves in %s\n",
                     std::filesystem::absolute(engine::DataFolder::Path(), ec).c_str());
    }
#if SKYLOCK_WEB
    platform::web::InstallSaveSync();
    platform::web::InstallVibration();
    platform::web::ReadMotionPreference();
#endif
}

// The engine's settings, or nothing (said on stderr) when no resources folder is found.
std::optional<engine::EngineConfig> EngineConfigFor() {
    engine::EngineConfig config;
    config.applicationName = game::ApplicationName;
    const game::FoundPath resources = game::FindResources(ProgramLayout());
    if (resources.path.empty()) {
        std::fprintf(stderr, "skylock: %s\n", resources.error.c_str());
        return std::nullopt;
    }
    config.resourcesRoot = resources.path;
    return config;
}

// Sets the program up from its options: the save folder and its lock, the window backend, the
// engine with the game. Returns an exit status when the program ends without running.
std::optional<int> SetUp(Run& run) {
    const game::ProgramOptions& o = run.options;
    // Before the folder is first touched: a stop asked for at any moment from here on ends the
    // run as a closed window does.
    CatchStopSignals();
    SetUpDataFolder(o);
    if (o.seed) engine::Random::Seed(*o.seed);
    const bool windowed = !o.headless;
#if SKYLOCK_HAS_SDL
    if (windowed) {
        run.window = LoadWindowBackend();
        if (!run.window) return 1;
        if (o.screenshotFile.empty() && o.maxSeconds <= 0 && !run.window->displayAvailable()) {
            std::fprintf(stderr,
                         "skylock: no display to open a window on.\n"
                         "Run headless with --headless --max-seconds S (or --autoplay), or take "
                         "a screenshot with --screenshot FILE --screenshot-at S.\n");
            return 1;
        }
    }
#endif
    const engine::FolderLock& folderLock = run.folderLock.emplace(engine::DataFolder::Path());
    if (folderLock.GetState() == engine::FolderLock::State::InUse) {
        const std::string message = "The save folder " + engine::DataFolder::Path().string() +
                                    " is in use by another copy of skylock that is running."
                                    " Close that one first, or give this one another"
                                    " --data-dir.";
        std::fprintf(stderr, "skylock: %s\n", message.c_str());
#if SKYLOCK_HAS_SDL
        if (run.window) run.window->showMessage(game::ApplicationName, message);
#endif
        return 1;
    }
    if (!folderLock.MovedAside().empty())
        std::fprintf(stderr, "skylock: unusable lock file: %s\n", folderLock.MovedAside().c_str());
    if (folderLock.GetState() == engine::FolderLock::State::Unlocked)
        std::fprintf(stderr,
                     "skylock: the save folder %s cannot be locked (%s): the game plays, but "
                     "another copy started on it would not be kept out\n",
                     engine::DataFolder::Path().c_str(), folderLock.Problem().c_str());
    if (folderLock.GetState() == engine::FolderLock::State::Owned)
        engine::Files::RemoveLeftoverTemporaries(engine::DataFolder::Path());
    const std::optional<engine::EngineConfig> config = EngineConfigFor();
    if (!config) return 1;
    engine::Engine& engine = run.engine.emplace(*config);
    engine::InstallEngineModules(engine);
    if (!windowed) platform::InstallHeadlessBackends(engine, o.windowWidth, o.windowHeight);
    game::InstallGame(engine);
    run.report =
        &engine.AddSystem(std::make_unique<game::RunReport>(engine, !o.reportFile.empty()));
    if (o.autoplay)
        engine.AddSystem(std::make_unique<game::Autoplay>(engine, *run.report, o.levels));
    run.firstScene = o.demo.empty() ? "Game" : o.demo;
    if (o.demo.empty()) game::CheckGameResources(engine);
    // Said before a window opens: the cause comes first, and nothing else is said.
    engine.Scenes().RequireScene(run.firstScene);
    return std::nullopt;
}

// Runs the game on the platform the options choose. Returns the exit status.
int RunOnPlatform(Run& run) {
    if (run.options.headless) return RunHeadless(run);
#if SKYLOCK_WEB
    return RunWeb(run);
#elif SKYLOCK_HAS_SDL
    return RunWindow(run);
#else
    std::fprintf(stderr, "skylock: this build has no window; run with --headless\n");
    return 1;
#endif
}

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
    Run run(o);  // in main's own frame: see Run
    try {
        if (const std::optional<int> status = SetUp(run)) return *status;
        return RunOnPlatform(run);
    } catch (const engine::ResourceError& e) {
        std::fprintf(stderr, "skylock: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skylock: %s\n", e.what());
        return 1;
    }
}
