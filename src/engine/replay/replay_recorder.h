#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "engine/input/input.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/state_digest.h"

namespace engine {

class Engine;

// Keeps a run as it is played: every input the game reads, stamped with its frame, the
// application's pauses and the screen's size changes, and a check of the game's state every
// second of game time. Frames are the engine's, so a run it keeps must advance by frames of
// 1/ReplayFramesPerSecond s (headless runs do; windows run whole frames of it). Pointer
// positions are rounded to 1/256 pixel before the game reads them, so what is kept is exactly
// what was played.
class ReplayRecorder : public EngineSystem, public IInputTap {
public:
    // `header` holds the build, the seed, the first scene and the command line; `digest` (not
    // null, outliving the recorder) the game's state checks.
    ReplayRecorder(Engine& engine, ReplayHeader header, const IStateDigest& digest);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Takes the start, before the first scene loads: the screen's size and every file of the
    // data folder the game may read (its save files, whatever their names).
    void Start(const std::filesystem::path& dataFolder);
    // The replay file of the run so far, carrying `report` (the run report without its wall
    // time; empty when the recording stopped before the run's end).
    std::string File(std::string_view report) const;
    // Whether the recording stopped short of the run (it reached its size or length limit).
    bool Full() const { return _full; }
    // Offers the run's file from the game's windows (the web version's "Save replay"): `save`
    // is called at the end of each frame in which RequestSave was.
    void OfferSaving(std::function<void()> save) { _save = std::move(save); }
    bool SavingOffered() const { return static_cast<bool>(_save); }
    void RequestSave() { _saveRequested = true; }
    // The stream's size in bytes so far.
    std::size_t StreamBytes() const { return _stream.Size(); }

    void OnInputFrame() override;
    void OnInputEvent(InputEvent& event) override;
    void OnFrameEnd() override;

private:
    void Check(int frame);
    void StopAt(int frame, const char* why);

    Engine& _engine;
    ReplayHeader _header;
    const IStateDigest& _digest;
    InputSystem* _input = nullptr;
    ReplayStreamWriter _stream;
    std::size_t _streamLimit = 0;
    glm::ivec2 _screen{0};
    long long _lastCheckSecond = -1;
    bool _started = false;
    bool _full = false;
    bool _saveRequested = false;
    std::function<void()> _save;
    int _lastFrame = 0;
};

}  // namespace engine
