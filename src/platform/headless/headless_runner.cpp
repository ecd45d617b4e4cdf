/*
 * Builds an engine that runs without a window and steps it by given frame times, not by the wall
 * clock.
 */
#include "platform/headless/headless_runner.h"

#include <cmath>

#include "engine/modules.h"

namespace platform {

HeadlessRunner::HeadlessRunner(HeadlessOptions options) : _options(std::move(options)) {
    engine::EngineConfig config;
    config.resourcesRoot = _options.resourcesRoot;
    _engine = std::make_unique<engine::Engine>(config);
    engine::InstallEngineModules(*_engine);
    // Comes after the modules, because the backends attach to systems that must already exist.
    InstallHeadlessBackends(*_engine, _options.screenWidth, _options.screenHeight);
}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::LoadScene(std::string_view name) {
    _engine->Scenes().LoadSceneNow(name);
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->RunFrame(_options.frameTime);
}

void HeadlessRunner::StepSeconds(float seconds) {
    // Rounds up, less a sliver for float error: 30.00001 frames become 30, not 31, while 30.6
    // become 31. Zero seconds run no frame.
    const int frames = static_cast<int>(std::ceil(seconds / _options.frameTime - 1e-4f));
    Step(frames);
}

void HeadlessRunner::StepFrame(float seconds) {
    _engine->RunFrame(seconds);
}

}  // namespace platform
