#pragma once

namespace engine {
class Engine;
}

namespace platform {

// The screen of a headless run (its size, no pixels).
void InstallHeadlessRender(engine::Engine& engine, int screenWidth, int screenHeight);
// Audio that keeps time with no device.
void InstallHeadlessAudio(engine::Engine& engine);

}  // namespace platform
