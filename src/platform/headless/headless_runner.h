#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"

namespace platform {

struct HeadlessOptions {
    std::filesystem::path resourcesRoot;
    float frameTime = 1.0f / 60.0f;  // every frame advances the clock by this much
    int screenWidth = engine::DefaultScreenWidth;
    int screenHeight = engine::DefaultScreenHeight;
};

// The engine with every module and the headless backends (no window, no audio device):
// tests and benchmarks start scenes with it and step frames with a fixed frame time.
class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessOptions options);
    ~HeadlessRunner();

    engine::Engine& GetEngine() { return *_engine; }
    const HeadlessOptions& Options() const { return _options; }
    void LoadScene(std::string_view name);
    // Runs `frames` frames of the fixed frame time.
    void Step(int frames = 1);
    // Runs frames of the fixed frame time until at least `seconds` of real time have passed.
    void StepSeconds(float seconds);
    // Runs one frame of a chosen duration.
    void StepFrame(float seconds);

private:
    HeadlessOptions _options;
    std::unique_ptr<engine::Engine> _engine;
};

// Adds the headless backends to an engine whose modules are installed.
void InstallHeadlessBackends(engine::Engine& engine, int screenWidth, int screenHeight);

}  // namespace platform
