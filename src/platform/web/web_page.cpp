#include "platform/web/web_page.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/engine.h"
#include "engine/input/vibration.h"
#include "engine/render/motion_preference.h"

namespace platform::web {

namespace {

// What the page's questions reach: set as the game starts, cleared when the run ends.
engine::Engine* g_engine = nullptr;
std::function<bool()> g_levelInPlay;

}  // namespace

void PublishReport(const std::string& json, int exitStatus) {
    // The run is over: nothing is in play any more, and nothing is left to pause.
    g_engine = nullptr;
    g_levelInPlay = nullptr;
    // clang-format off
    EM_ASM({
        window.skylockReport = JSON.parse(UTF8ToString($0));
        window.skylockExitStatus = $1;
        window.dispatchEvent(new CustomEvent('skylock-finished'));
    }, json.c_str(), exitStatus);
    // clang-format on
}

void FirstFrameShown() {
    // clang-format off
    EM_ASM({
        window.skylockFirstFrame = performance.now();
        window.dispatchEvent(new CustomEvent('skylock-shown'));
    });
    // clang-format on
}

void EndWindowShown() {
    // clang-format off
    EM_ASM({
        window.skylockEndWindows = (window.skylockEndWindows || 0) + 1;
        window.dispatchEvent(new CustomEvent('skylock-end-window'));
    });
    // clang-format on
}

void OfferReplay(const std::string& file, bool download) {
    // clang-format off
    EM_ASM({
        const bytes = HEAPU8.slice($0, $0 + $1);
        window.skylockReplay = bytes;
        window.dispatchEvent(new CustomEvent('skylock-replay'));
        if (!$2) return;
        const stamp = new Date().toISOString().slice(0, 19).replace(/[-:]/g, "").replace("T", "-");
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        link.download = 'skylock-' + stamp + '.replay';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }, file.data(), file.size(), download);
    // clang-format on
}

// The browser is asked at each buzz, so one without navigator.vibrate simply does nothing.
void InstallVibration() {
    engine::Vibration::SetMotor([](int milliseconds) {
        // clang-format off
        EM_ASM({
            if (navigator.vibrate) navigator.vibrate($0);
        }, milliseconds);
        // clang-format on
    });
}

void ServeLevelQueries(engine::Engine& engine, std::function<bool()> levelInPlay) {
    g_engine = &engine;
    g_levelInPlay = std::move(levelInPlay);
}

void ReadMotionPreference() {
    // clang-format off
    const int reduced = EM_ASM_INT({
        return window.matchMedia &&
               window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    });
    // clang-format on
    engine::MotionPreference::SetSystemPrefersReduced(reduced != 0);
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE int skylock_level_in_play() {
    return platform::web::g_levelInPlay && platform::web::g_levelInPlay() ? 1 : 0;
}

// Heard at the start of the next frame, as a page going to the background is.
extern "C" EMSCRIPTEN_KEEPALIVE void skylock_pause_level() {
    if (platform::web::g_engine) platform::web::g_engine->QueueApplicationPause();
}
