#include "platform/web/save_sync.h"

#include <emscripten.h>

#include "engine/storage/files.h"

namespace platform::web {

namespace {

void HandOver() {
    // clang-format off
    EM_ASM({ Module.skylockFlushSaves(); });
    // clang-format on
}

}  // namespace

void InstallSaveSync() {
    // One copy to IndexedDB runs at a time; changes made meanwhile go in one more copy.
    // Module.saveSync tells the page (and its tests) whether a copy is still on its way, and
    // the page calls Module.skylockFlushSaves itself when it goes to the background.
    // clang-format off
    EM_ASM({
        var sync = Module.saveSync = ({ busy: false, again: false });
        function run() {
            sync.busy = true;
            FS.syncfs(false, function (err) {
                if (err) console.error('skylock: the game could not be saved in the browser: ' + err);
                sync.busy = false;
                if (sync.again) { sync.again = false; run(); }
            });
        }
        Module.skylockFlushSaves = function () {
            if (sync.busy) sync.again = true; else run();
        };
    });
    // clang-format on
    engine::Files::SetWrittenHook([](const std::filesystem::path&) { HandOver(); });
    engine::Files::SetCopyingQuery([] {
        // clang-format off
        return EM_ASM_INT({ return Module.saveSync.busy || Module.saveSync.again ? 1 : 0; }) != 0;
        // clang-format on
    });
}

}  // namespace platform::web
