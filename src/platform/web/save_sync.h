#pragma once

namespace platform::web {

// In a browser the save folder is a copy in memory of one kept in IndexedDB (mounted before
// main by the page's start-up script). From this call on, every save file written or moved is
// handed over to IndexedDB at once, so that progress survives a reload or a closed tab; the
// page can hand the folder over itself with Module.skylockFlushSaves().
void InstallSaveSync();

}  // namespace platform::web
