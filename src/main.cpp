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

#include "build_id.h"
#include "engine/core/engine.h"
#include "engine/core/resource_error.h"
#include "engine/modules.h"
#include "engine/random/random.h"
#include "engine/replay/replay_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
#include "game/app/autoplay.h"
#include "game/app/core.h"
#include "game/app/install_layout.h"
#include "game/app/program_options.h"
#include "game/app/replay_session.h"
#include "game/app/run_report.h"
#include "game/game.h"
#include "platform/headless/headless_backends.h"
#include "platform/headless/headless_runner.h"
#if SKYLOCK_HAS_SDL
#include "platform/sdl/sdl_module.h"
#endif
#ifdef SKYLOCK_SDL_MODULE
#include <dlfcn.h>
#endif
#if SKYLOCK_WEB
#include "engine/replay/replay_recorder.h"
#include "platform/web/save_sync.h"
#include "platform/web/svg_raster.h"
#include "platform/web/web_page.h"
#endif

namespace {

// Set when SIGTERM, SIGHUP or SIGINT asks the run to end: it then ends as a closed window
// does, saving and writing its report. A second such signal ends the program at once.
volatile std::sig_atomic_t stopSignal = 0;

// The web version keeps every run, to offer it from its windows.
#if SKYLOCK_WEB
constexpr bool KeepsEveryRun = true;
#else
constexpr bool KeepsEveryRun = false;
#endif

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

// Everything a run holds until it ends, kept in main's own frame. In the browser the call that
// hands the frames to the browser's loop never returns: the stack is rewound to main's frame,
// so what a function main called kept on its own frame is gone while the frames go on, and
// only main's stays.
struct Run {
    explicit Run(const game::ProgramOptions& o)
        : options(o), wallStart(std::chrono::steady_clock::now()) {}

    const game::ProgramOptions& options;
    std::chrono::steady_clock::time_point wallStart;
    // A replay played (read before anything else) and a run recorded. Both outlive the engine,
    // whose systems refer to them, and the replay's scratch folder goes after the lock in it.
    std::unique_ptr<game::RunReplay> replay;
    std::optional<game::RunRecording> recording;
#if SKYLOCK_HAS_SDL
    const platform::sdl::ModuleEntry* window = nullptr;  // none for a headless run
#endif
    // Held to the end of the run: no other copy reads or writes this folder meanwhile.
    std::optional<engine::FolderLock> folderLock;
    std::optional<engine::Engine> engine;
    game::RunReport* report = nullptr;
    std::string firstScene;
    glm::ivec2 screen{0};  // the game's screen a headless run has, and a window opens with

    double WallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    // What was recorded, when the run is a replay.
    const engine::ReplayHeader* Recorded() const {
        return replay ? &replay->File().header : nullptr;
    }
    bool ShouldEnd() {
        const engine::TimeState& t = engine->Time();
        return stopSignal != 0 || (options.maxSeconds > 0 && t.time >= options.maxSeconds - 1e-9) ||
               (replay && replay->Finished());
    }
    // The first scene loads; a recording takes its start just before.
    void Start() {
        if (recording) recording->Start(engine::DataFolder::Path());
        engine->Scenes().LoadSceneNow(firstScene);
    }
    // The program's exit status for a run that ended with this one: a replay that went
    // another way fails it, the recording is written, then the report when asked for; one
    // that cannot be written fails the run.
    int Finish(int status) const {
        if (replay && status == 0) status = replay->Verdict(*report, engine->QuitRequested());
        if (recording && !options.recordFile.empty() &&
            !recording->Write(options.recordFile, *report))
            status = 1;
        if (!options.reportFile.empty() && !report->Write(options.reportFile, WallSeconds()))
            return 1;
        return status;
    }
    // A fatal error ends the run: what was recorded up to it is kept all the same.
    void KeepRecordingAfterError() const {
        if (recording && engine && !options.recordFile.empty())
            recording->Write(options.recordFile, *report);
    }
};

int RunHeadless(Run& run) {
    engine::Engine& engine = *run.engine;
    run.Start();
    const float frame = 1.0f / engine::ReplayFramesPerSecond;
    while (!engine.QuitRequested() && !run.ShouldEnd()) engine.RunFrame(frame);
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
    w.width = run.screen.x;
    w.height = run.screen.y;
    // A replay's window plays what was recorded: the person's own pointer and keys do not
    // reach the game.
    w.playerInput = !run.replay;
    w.screenshotFile = o.screenshotFile;
    w.screenshotAt = o.screenshotAt;
    w.screenshotCount = o.screenshotCount;
    w.screenshotEvery = o.screenshotEvery;
    w.shouldStop = [&run] { return run.ShouldEnd(); };
    w.onOpened = [&run] { run.Start(); };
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
        platform::web::OfferReplay(run.recording->File(*run.report), false);
        platform::web::PublishReport(run.report->ToJson(run.WallSeconds()), exitStatus);
    };
    return run.Finish(run.window->runWindowed(*run.engine, w));
}
#endif

// Names the save folder, the first thing the program settles: its lock is taken in it. A
// replay plays in a scratch copy of the recorded saves, never in the player's own.
void SetUpDataFolder(Run& run) {
    const game::ProgramOptions& o = run.options;
    engine::DataFolder::SetApplicationName(game::ApplicationName);
    if (run.replay)
        engine::DataFolder::Set(run.replay->MakeScratchFolder());
    else if (!o.dataDir.empty())
        engine::DataFolder::Set(o.dataDir);
    if (!run.replay && o.dataDir.empty() && engine::DataFolder::DefaultIsWorkingFolder()) {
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
    SetUpDataFolder(run);
    const engine::ReplayHeader* recorded = run.Recorded();
    std::optional<std::uint64_t> seed = o.seed;
    if (recorded) seed = recorded->seed;
    if (seed) engine::Random::Seed(*seed);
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
    run.screen = recorded ? recorded->screen : glm::ivec2(o.windowWidth, o.windowHeight);
    if (!windowed) platform::InstallHeadlessBackends(engine, run.screen.x, run.screen.y);
    game::InstallGame(engine);
    run.firstScene = recorded ? recorded->scene : (o.demo.empty() ? "Game" : o.demo);
    // A report kept for a file, a recording or a replay holds every level.
    const bool keepLevels = !o.reportFile.empty() || !o.recordFile.empty() || run.replay;
    run.report = &engine.AddSystem(std::make_unique<game::RunReport>(engine, keepLevels));
    if (o.autoplay)
        engine.AddSystem(std::make_unique<game::Autoplay>(engine, *run.report, o.levels));
    // The web version keeps every run, to offer it from its windows ("Save replay").
    if (!o.recordFile.empty() || KeepsEveryRun) {
        engine::ReplayHeader header;
        header.buildId = SKYLOCK_BUILD_ID;
        header.seed = seed;
        header.scene = run.firstScene;
        // A replay recorded anew keeps the command line that first made the run.
        header.options = recorded ? recorded->options : o.commandLine;
        run.recording.emplace(engine, std::move(header));
#if SKYLOCK_WEB
        run.recording->Recorder().OfferSaving(
            [&run] { platform::web::OfferReplay(run.recording->File(*run.report), true); });
#endif
    }
    // A replay with --record plays the recorded inputs for a new recording of what they do
    // now: nothing is compared.
    if (run.replay)
        run.replay->Attach(
            engine,
            [&engine, windowed](glm::ivec2 size) {
                if (!windowed) platform::SetHeadlessScreenSize(engine, size.x, size.y);
            },
            !run.recording);
    if (run.firstScene == "Game") game::CheckGameResources(engine);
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
    if (o.headless && o.maxSeconds <= 0 && o.levels <= 0 && o.replayFile.empty()) {
        std::fprintf(
            stderr,
            "skylock: a headless run needs an end: --max-seconds S, or --autoplay --levels N\n");
        return 2;
    }
    Run run(o);  // in main's own frame: see Run
    // A replay file is read and checked whole before anything else happens.
    if (!o.replayFile.empty()) {
        try {
            run.replay = std::make_unique<game::RunReplay>(o.replayFile);
        } catch (const engine::ReplayError& e) {
            std::fprintf(stderr, "skylock: cannot play the replay %s: %s\n", o.replayFile.c_str(),
                         e.what());
            return 2;
        }
        if (const std::string& by = run.Recorded()->buildId; by != SKYLOCK_BUILD_ID)
            std::fprintf(stderr,
                         "skylock: the replay %s was recorded by another build of skylock (%s; "
                         "this is %s): it may play differently\n",
                         o.replayFile.c_str(), by.c_str(), SKYLOCK_BUILD_ID);
    }
    try {
        if (const std::optional<int> status = SetUp(run)) return *status;
        return RunOnPlatform(run);
    } catch (const engine::ResourceError& e) {
        std::fprintf(stderr, "skylock: %s\n", e.what());
        run.KeepRecordingAfterError();
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skylock: %s\n", e.what());
        run.KeepRecordingAfterError();
        return 1;
    }
}
