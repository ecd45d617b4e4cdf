/*
 * Hands the loading program a static table of entry points that it must not free.
 */
#include "platform/sdl/sdl_module.h"

extern "C" const platform::sdl::ModuleEntry* skylock_sdl_module() {
    static const platform::sdl::ModuleEntry entry{
        &platform::sdl::RunWindowed, &platform::sdl::ShowMessage, &platform::sdl::DisplayAvailable};
    return &entry;
}
