#include "engine/replay/replay_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"

namespace engine {

namespace {
// The stream's room reserved up front: about an hour of a person's play, so that recording
// does not allocate in frame time.
constexpr std::size_t StreamReserve = 256u << 10;
// Room kept in a full file for the run report.
constexpr std::size_t ReportRoom = 64u << 10;
// The save files a recording carries, together.
constexpr std::size_t MaxSavedBytes = 4u << 20;

glm::ivec2 ScreenOf(Engine& engine) {
    const RenderSystem* render = engine.GetSystem<RenderSystem>();
    return render ? render->ScreenSize() : glm::ivec2(0);
}

// Whether a file of the data folder is one the game reads: not the lock, not a write cut
// short, not a file put aside as unusable.
bool IsGameFile(const std::string& name) {
    return IsReplaySaveName(name) && name != FolderLock::FileName && !name.ends_with(".tmp") &&
           name.find(".corrupt") == std::string::npos;
}
}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, ReplayHeader header, const IStateDigest& digest)
    : _engine(engine), _header(std::move(header)), _digest(digest), _stream(StreamReserve) {
    _header.version = ReplayFormatVersion;
    _header.digestParts.clear();
    for (const std::string_view name : _digest.PartNames())
        if (_header.digestParts.size() < MaxDigestParts) _header.digestParts.emplace_back(name);
    _input = engine.GetSystem<InputSystem>();
    // The recorder is one of the engine's systems, added after its input: both go with the
    // engine, so the tap never outlives the recorder while input runs.
    if (_input) _input->SetTap(this);
}

ReplayRecorder::~ReplayRecorder() = default;

void ReplayRecorder::Start(const std::filesystem::path& dataFolder) {
    _screen = glm::max(ScreenOf(_engine), glm::ivec2(1));
    _header.screen = _screen;
    _header.saves.clear();
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && !entry.is_symlink(ec) && IsGameFile(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::size_t saved = 0;
    for (const std::string& name : names) {
        if (_header.saves.size() >= MaxReplaySaveFiles) break;
        try {
            std::string content = Files::Read(dataFolder / name, MaxReplaySaveFileBytes);
            if (saved + content.size() > MaxSavedBytes) throw StorageError("too large");
            saved += content.size();
            _header.saves.push_back({name, std::move(content)});
        } catch (const StorageError&) {
            // A file the game will put aside as unusable anyway; its replay starts without it.
            std::fprintf(stderr,
                         "skylock: the recording leaves out the save file '%s': it cannot be "
                         "read whole\n",
                         name.c_str());
        }
    }
    const std::size_t headerBytes = EncodeReplay(_header, "", "").size();
    _streamLimit = MaxReplayBytes > headerBytes + ReportRoom + 64
                       ? MaxReplayBytes - headerBytes - ReportRoom - 64
                       : 0;
    _lastFrame = _engine.Time().frameCount;
    _lastCheckSecond = -1;
    _started = true;
}

void ReplayRecorder::OnInputFrame() {
    if (!_started || _full) return;
    const int frame = _engine.Time().frameCount;
    if (frame > MaxReplayFrames) return StopAt(frame - 1, "a day of play");
    if (const glm::ivec2 screen = ScreenOf(_engine);
        screen != _screen && screen.x > 0 && screen.y > 0) {
        _screen = screen;
        _stream.ScreenSize(frame, screen);
    }
    if (_engine.ApplicationPausePending()) _stream.ApplicationPause(frame);
}

void ReplayRecorder::OnInputEvent(InputEvent& event) {
    if (!_started || _full) return;
    if (event.kind == InputEvent::Kind::PointerDown ||
        event.kind == InputEvent::Kind::PointerMove || event.kind == InputEvent::Kind::PointerUp)
        event.position = RoundReplayPosition(event.position);
    _stream.Input(_engine.Time().frameCount, event);
}

void ReplayRecorder::OnFrameEnd() {
    if (_started && !_full) {
        const int frame = _engine.Time().frameCount;
        _lastFrame = frame;
        const auto second = static_cast<long long>(std::floor(_engine.Time().time));
        if (second > _lastCheckSecond) {
            _lastCheckSecond = second;
            Check(frame);
        }
        if (_stream.Size() > _streamLimit) StopAt(frame, "the largest replay file");
    }
    // A file saved now holds the whole frame the save was asked in: its replay ends with it.
    if (_saveRequested) {
        _saveRequested = false;
        if (_save) _save();
    }
}

void ReplayRecorder::Check(int frame) {
    std::array<std::uint64_t, MaxDigestParts> parts{};
    const int count = static_cast<int>(_header.digestParts.size());
    _digest.Digest(std::span<std::uint64_t>(parts.data(), static_cast<std::size_t>(count)));
    std::array<std::uint8_t, MaxDigestParts> folded{};
    for (int i = 0; i < count; ++i) folded[i] = FoldDigest(parts[i]);
    _stream.Digest(frame, folded.data(), count);
}

void ReplayRecorder::StopAt(int frame, const char* why) {
    _full = true;
    _lastFrame = frame;
    std::fprintf(stderr,
                 "skylock: the recording stops at frame %d (it reached %s); its replay ends "
                 "there\n",
                 frame, why);
}

std::string ReplayRecorder::File(std::string_view report) const {
    const int last = _full ? _lastFrame : std::max(_lastFrame, _engine.Time().frameCount);
    return EncodeReplay(_header, _stream.Closed(last), _full ? std::string_view() : report);
}

}  // namespace engine
