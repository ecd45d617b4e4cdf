#include "platform/web/web_page.h"

#include <emscripten.h>

namespace platform::web {

void PublishReport(const std::string& json, int exitStatus) {
    // clang-format off
    EM_ASM({
        window.skylockReport = JSON.parse(UTF8ToString($0));
        window.skylockExitStatus = $1;
        window.dispatchEvent(new CustomEvent('skylock-finished'));
    }, json.c_str(), exitStatus);
    // clang-format on
}

}  // namespace platform::web
