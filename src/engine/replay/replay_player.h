#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/engine_system.h"
#include "engine/input/input.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/state_digest.h"

namespace engine {

class Engine;

// Plays a recorded run back into the engine: each frame's inputs, pauses and screen sizes reach
// the game at the frame they were recorded in (queued at the end of the frame before, as a
// platform queues them between frames), and at every recorded state check the game's state is
// compared; the first that differs ends the replay, naming the frame and the parts. Frames
// must be of 1/ReplayFramesPerSecond s, as they were recorded.
class ReplayPlayer : public EngineSystem {
public:
    // `file` and `digest` outlive the player; `setScreen` resizes the game's screen (a headless
    // one) when the recording's changed. Without `compare` the checks are not compared: the
    // inputs are played for a new recording of what they do now. The first frame's inputs are
    // queued at once.
    ReplayPlayer(Engine& engine, const ReplayFile& file, const IStateDigest& digest,
                 std::function<void(glm::ivec2)> setScreen, bool compare = true);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The recorded run's last frame has been played, or the replay went another way.
    bool Finished() const { return _finished; }
    // What differed at the first check that did not match; empty while none has.
    const std::string& Divergence() const { return _divergence; }
    // The state check parts the file and this game both have (others cannot be compared).
    int ComparedParts() const { return _compared; }

    void OnFrameEnd() override;

private:
    // Queues the inputs, pauses and screen sizes of `frame`.
    void Queue(int frame);
    void Compare(const ReplayRecord& check);

    Engine& _engine;
    const ReplayFile& _file;
    const IStateDigest& _digest;
    std::function<void(glm::ivec2)> _setScreen;
    InputSystem* _input = nullptr;
    ReplayStreamReader _reader;
    ReplayRecord _next;
    // For each of the file's parts, the game's part of the same name (-1: none).
    std::array<int, MaxDigestParts> _partOf{};
    bool _compare;
    int _compared = 0;
    int _lastMatched = 0;  // the frame of the last check that matched (0: the start)
    bool _finished = false;
    std::string _divergence;
};

}  // namespace engine
