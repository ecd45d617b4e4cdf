/*
 * Passes the program's milestones and the engine's vibrations on to the browser page.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

#include "engine/input/vibration.h"

namespace platform::web {

// The properties are set before the event goes out, so a listener can read them at once.
void PublishReport(const std::string& json, int exitStatus) {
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

}  // namespace platform::web
