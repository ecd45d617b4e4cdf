/*
 * Keeps a run as a replay file and plays such a file back. A recording adds a recorder to the
 * engine, which starts from a data folder and later yields the file's text together with the run
 * report's play. A replay decodes its file on construction, can lay the recorded saves out in a
 * temporary folder, and attaches a player whose result is judged after the run. In both cases the
 * engine owns the added system while the state digest stays owned here.
 */
#include "game/app/replay_session.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/storage/files.h"
#include "game/app/run_report.h"

namespace game {

RunRecording::RunRecording(engine::Engine& engine, engine::ReplayHeader header)
    : _digest(std::make_unique<GameStateDigest>(engine)) {
    // The engine takes ownership, so _recorder is only valid while the engine keeps the system.
    _recorder = &engine.AddSystem(
        std::make_unique<engine::ReplayRecorder>(engine, std::move(header), *_digest));
}

void RunRecording::Start(const std::filesystem::path& dataFolder) {
    _recorder->Start(dataFolder);
}

std::string RunRecording::File(const RunReport& report) const {
    return _recorder->File(report.PlayJson());
}

bool RunRecording::Write(const std::string& path, const RunReport& report) const {
    try {
        // The replay text is built inside the try too, so a StorageError from either step ends as
        // false.
        engine::Files::WriteTo(path, File(report));
        return true;
    } catch (const engine::StorageError& e) {
        std::fprintf(stderr, "skylock: cannot write the replay: %s\n", e.what());
        return false;
    }
}

RunReplay::RunReplay(const std::string& path) {
    std::string bytes;
    try {
        // One byte beyond the largest replay tells a file that is too large from one that fits.
        bytes = engine::Files::Read(path, engine::MaxReplayBytes + 1);
    } catch (const engine::StorageError& e) {
        const std::string why = e.what();
        // The error_code forms keep this probe from throwing in place of the ReplayError. Only a
        // regular file has a size worth quoting.
        if (std::error_code ec; std::filesystem::is_regular_file(path, ec) &&
                                std::filesystem::file_size(path, ec) > engine::MaxReplayBytes)
            throw engine::ReplayError("the file is " +
                                      std::to_string(std::filesystem::file_size(path, ec)) +
                                      " bytes long, more than any replay (at most " +
                                      std::to_string(engine::MaxReplayBytes) + ")");
        throw engine::ReplayError(why);
    }
    _file = engine::DecodeReplay(bytes);
}

RunReplay::~RunReplay() {
    // An empty path means no folder was made. The error_code form below keeps the destructor from
    // throwing, so a failed removal goes unreported.
    if (_scratch.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_scratch, ec);
}

std::filesystem::path RunReplay::MakeScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "skylock-replay-XXXXXX").string();
    // mkdtemp replaces the six X's in the string's own buffer, so afterwards pattern holds the
    // real folder name.
    if (!mkdtemp(pattern.data()))
        throw engine::StorageError("cannot make a scratch folder in '" + base.string() + "'");
    // Set before the saves are written: if one of them throws, the destructor still knows which
    // folder to remove.
    _scratch = pattern;
    // Only names checked as plain file names reach here: every file lands in the scratch
    // folder itself, whatever the replay file says.
    for (const engine::ReplaySaveFile& save : _file.header.saves)
        engine::Files::WriteAtomically(_scratch / save.name, save.content);
    return _scratch;
}

void RunReplay::Attach(engine::Engine& engine, std::function<void(glm::ivec2)> setScreen,
                       bool compare) {
    _compare = compare;
    _digest = std::make_unique<GameStateDigest>(engine);
    _player = &engine.AddSystem(std::make_unique<engine::ReplayPlayer>(
        engine, _file, *_digest, std::move(setScreen), compare));
}

bool RunReplay::Finished() const {
    return _player && _player->Finished();
}

int RunReplay::Verdict(const RunReport& report, bool gameQuit) const {
    if (!_player) return 1;
    if (!_compare) return 0;
    // Checked before the unfinished case, so that a known divergence is printed with its own
    // cause.
    if (!_player->Divergence().empty()) {
        std::fprintf(stderr, "skylock: %s\n", _player->Divergence().c_str());
        return 1;
    }
    if (!_player->Finished()) {
        if (!gameQuit) return 0;
        std::fprintf(stderr,
                     "skylock: the replay went another way than the recording: the game ended "
                     "before the recording's end (frame %d)\n",
                     _file.frames);
        return 1;
    }
    // The comparison is of exact text, so a change to the report's keys, their order or number
    // format makes older recordings differ. A recording with an empty report skips it.
    const std::string played = report.PlayJson();
    if (!_file.report.empty() && played != _file.report) {
        std::fprintf(stderr,
                     "skylock: the replay's run report differs from the recording's:\n"
                     "  recorded %s\n  replayed %s\n",
                     _file.report.c_str(), played.c_str());
        return 1;
    }
    return 0;
}

}  // namespace game
