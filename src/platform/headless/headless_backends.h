#pragma once

namespace engine {
class Engine;
}

namespace platform {

// The screen of a headless run (its size, no pixels).
void InstallHeadlessRender(engine::Engine& engine, int screenWidth, int screenHeight);
// Resizes a headless screen (a window resized or a phone turned).
void SetHeadlessScreenSize(engine::Engine& engine, int screenWidth, int screenHeight);
// Audio that keeps time with no device.
void InstallHeadlessAudio(engine::Engine& engine);

}  // namespace platform
