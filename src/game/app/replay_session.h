#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/replay/replay_file.h"
#include "game/app/state_digest.h"

namespace engine {
class Engine;
class ReplayRecorder;
class ReplayPlayer;
}  // namespace engine

namespace game {

class RunReport;

// A run the program keeps as a replay file (--record, and every run of the web version, which
// offers it to save from its windows).
class RunRecording {
public:
    // Adds the recorder to an engine whose game is installed.
    RunRecording(engine::Engine& engine, engine::ReplayHeader header);
    // Takes the start, just before the first scene loads.
    void Start(const std::filesystem::path& dataFolder);
    // The replay file of the run so far, carrying the report's play as it stands.
    std::string File(const RunReport& report) const;
    // Writes the file to `path` (as --report writes a report); false, said on stderr, when it
    // cannot.
    bool Write(const std::string& path, const RunReport& report) const;
    engine::ReplayRecorder& Recorder() { return *_recorder; }

private:
    std::unique_ptr<GameStateDigest> _digest;
    engine::ReplayRecorder* _recorder;
};

// A replay file played back (--replay): read and checked whole first, played in a scratch
// copy of the data folder it recorded, so the player's own saves are never touched.
class RunReplay {
public:
    // Reads the file. Throws engine::ReplayError (also for a file that cannot be read).
    explicit RunReplay(const std::string& path);
    ~RunReplay();
    RunReplay(const RunReplay&) = delete;
    RunReplay& operator=(const RunReplay&) = delete;

    const engine::ReplayFile& File() const { return _file; }
    // Makes the scratch data folder, holding the recorded save files; it is removed with this
    // object. Throws engine::StorageError.
    std::filesystem::path MakeScratchFolder();
    // Adds the player to an engine whose game is installed. Without `compare` the recorded
    // checks and report are not compared (the inputs are played to be recorded anew).
    void Attach(engine::Engine& engine, std::function<void(glm::ivec2)> setScreen,
                bool compare = true);
    // The recorded run's end has been played, or the replay went another way.
    bool Finished() const;
    // After the run: 0 when it played as recorded; otherwise says how it differed on stderr
    // and returns 1. `gameQuit`: the game ended the run itself (a run cut short from outside,
    // by a signal or --max-seconds, is no difference).
    int Verdict(const RunReport& report, bool gameQuit) const;

private:
    engine::ReplayFile _file;
    std::unique_ptr<GameStateDigest> _digest;
    engine::ReplayPlayer* _player = nullptr;
    bool _compare = true;
    std::filesystem::path _scratch;
};

}  // namespace game
