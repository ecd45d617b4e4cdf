#include "platform/web/save_sync.h"

#include <emscripten.h>

#include "engine/storage/files.h"

namespace platform::web {

namespace {

void HandOver() {
    // One copy to IndexedDB runs at a time; changes made meanwhile go in one more copy.
    // Module.saveSync tells the page (and its tests) whether a copy is still on its way.
    // clang-format off
    EM_ASM({
        var sync = Module.saveSync || (Module.saveSync = { busy: false, again: false });
        function run() {
            sync.busy = true;
            FS.syncfs(false, function (err) {
                if (err) console.error('skylock: the game could not be saved in the browser: ' + err);
                sync.busy = false;
                if (sync.again) { sync.again = false; run(); }
            });
        }
        if (sync.busy) sync.again = true; else run();
    });
    // clang-format on
}

}  // namespace

void InstallSaveSync() {
    engine::Files::SetWrittenHook([](const std::filesystem::path&) { HandOver(); });
}

}  // namespace platform::web
