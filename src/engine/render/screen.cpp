/*
 * Passes on the current render system's screen size, asked for afresh at every call, or 0 when
 * there is none.
 */
#include "engine/render/screen.h"

#include "engine/render/render_system.h"

namespace engine::Screen {

int Width() {
    RenderSystem* system = RenderSystem::Current();
    return system ? system->ScreenSize().x : 0;
}

int Height() {
    RenderSystem* system = RenderSystem::Current();
    return system ? system->ScreenSize().y : 0;
}

}  // namespace engine::Screen
