#pragma once

// A headless engine over the repository's resources, for the benchmarks that build their own
// scene from engine parts.

#include <memory>

#include "platform/headless/headless_runner.h"

inline std::unique_ptr<platform::HeadlessRunner> MakeRunner() {
    platform::HeadlessOptions options;
    options.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    return std::make_unique<platform::HeadlessRunner>(options);
}
