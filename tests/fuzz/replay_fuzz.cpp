// Whatever bytes a replay file holds, reading it never crashes or hangs: it is refused with a
// message, or it is read whole, writes back to a file that reads the same, and plays on the
// engine (a short one, to its end) without a fault. Each input is tried as it is and with its
// check sum made right, so that changes reach the reading behind the check sum too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/modules.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/replay_player.h"
#include "platform/headless/headless_backends.h"
#include "platform/headless/headless_runner.h"

namespace {

// A state with no parts: the checks of the file are read, never matched.
class NoDigest : public engine::IStateDigest {
public:
    std::span<const std::string_view> PartNames() const override { return {}; }
    void Digest(std::span<std::uint64_t>) const override {}
};

// Frames a replay is played for at most: enough for a few seconds of any file.
constexpr int MaxPlayedFrames = 600;

void Try(std::string_view bytes) {
    engine::ReplayFile file;
    try {
        file = engine::DecodeReplay(bytes);
    } catch (const engine::ReplayError& e) {
        if (std::string_view(e.what()).empty()) std::abort();  // every refusal says why
        return;
    }
    // What was read writes back to the same file.
    if (engine::EncodeReplay(file.header, file.stream, file.report) != bytes) std::abort();

    engine::EngineConfig config;
    config.resourcesRoot = SKYLOCK_RESOURCES_DIR;
    engine::Engine engine(config);
    engine::InstallEngineModules(engine);
    platform::InstallHeadlessBackends(engine, file.header.screen.x, file.header.screen.y);
    const NoDigest digest;
    auto& player = engine.AddSystem(std::make_unique<engine::ReplayPlayer>(
        engine, file, digest,
        [&engine](glm::ivec2 s) { platform::SetHeadlessScreenSize(engine, s.x, s.y); }));
    for (int f = 0; f < MaxPlayedFrames && !player.Finished(); ++f)
        engine.RunFrame(1.0f / engine::ReplayFramesPerSecond);
    if (file.frames < MaxPlayedFrames && !player.Finished()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Try(bytes);
    if (size < 4) return 0;
    const std::uint32_t sum = engine::ReplayCheckSum(std::string_view(bytes).substr(0, size - 4));
    for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
    Try(bytes);
    return 0;
}
