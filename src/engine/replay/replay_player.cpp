/*
 * Feeds a recorded stream back into the engine one frame ahead and checks the game's state against
 * the recorded one. One record is held in `_next`, and both `Queue` and `OnFrameEnd` advance that
 * same cursor, so records are used strictly in stream order. The constructor queues the first
 * frame; after that each frame end takes its state checks first and then queues the following
 * frame. Reaching the End record or a failed check sets `_finished`, which stops both.
 */
#include "engine/replay/replay_player.h"

#include <cstdio>
#include <utility>

#include "engine/core/engine.h"
#include "engine/input/key_code.h"

namespace engine {

ReplayPlayer::ReplayPlayer(Engine& engine, const ReplayFile& file, const IStateDigest& digest,
                           std::function<void(glm::ivec2)> setScreen, bool compare)
    : _engine(engine),
      _file(file),
      _digest(digest),
      _setScreen(std::move(setScreen)),
      _reader(file.stream, static_cast<int>(file.header.digestParts.size())),
      _compare(compare) {
    // `Queue` looks at `_next` before it reads, so the first record must be loaded here.
    _next = _reader.Next();
    const auto names = _digest.PartNames();
    for (std::size_t i = 0; i < file.header.digestParts.size(); ++i) {
        // Parts are matched by name, so their order may differ: file parts {view, score} against
        // game parts {score, view} give {1, 0}.
        _partOf[i] = -1;
        for (std::size_t j = 0; j < names.size() && j < MaxDigestParts; ++j)
            if (names[j] == file.header.digestParts[i]) _partOf[i] = static_cast<int>(j);
        if (_partOf[i] >= 0) ++_compared;
    }
    // Must be set before `Queue`, which drops input events while it is null.
    _input = engine.GetSystem<InputSystem>();
    Queue(engine.Time().frameCount + 1);
}

ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::Queue(int frame) {
    using K = ReplayRecord::Kind;
    // A Digest record stops the loop even when its frame is due: it has to wait for `OnFrameEnd`,
    // when that frame has been played.
    while (!_finished && _next.frame <= frame &&
           (_next.kind == K::Input || _next.kind == K::ApplicationPause ||
            _next.kind == K::ScreenSize)) {
        // A reference into `_next`, valid as this record only until the read at the loop's end.
        const ReplayRecord& r = _next;
        if (r.kind == K::ApplicationPause) {
            _engine.QueueApplicationPause();
        } else if (r.kind == K::ScreenSize) {
            if (_setScreen) _setScreen(r.size);
        } else if (_input) {
            const InputEvent& e = r.input;
            switch (e.kind) {
                case InputEvent::Kind::PointerDown:
                    _input->QueuePointerDown(e.code, e.position);
                    break;
                case InputEvent::Kind::PointerMove:
                    _input->QueuePointerMove(e.code, e.position);
                    break;
                case InputEvent::Kind::PointerUp:
                    _input->QueuePointerUp(e.code, e.position);
                    break;
                case InputEvent::Kind::KeyDown:
                    _input->QueueKeyDown(static_cast<KeyCode>(e.code));
                    break;
                case InputEvent::Kind::KeyUp:
                    _input->QueueKeyUp(static_cast<KeyCode>(e.code));
                    break;
                case InputEvent::Kind::ReleaseAll:
                    _input->QueueReleaseAll();
                    break;
            }
        }
        _next = _reader.Next();
    }
}

void ReplayPlayer::OnFrameEnd() {
    const int frame = _engine.Time().frameCount;
    // Checks older than this frame are read past without comparing, since the state they describe
    // is gone.
    while (!_finished && _next.kind == ReplayRecord::Kind::Digest && _next.frame <= frame) {
        if (_next.frame == frame && _compare) Compare(_next);
        _next = _reader.Next();
    }
    if (_next.kind == ReplayRecord::Kind::End && _next.frame <= frame) _finished = true;
    // Runs after the checks are consumed, as one left in `_next` would block the next frame's
    // inputs.
    if (!_finished) Queue(frame + 1);
}

void ReplayPlayer::Compare(const ReplayRecord& check) {
    std::array<std::uint64_t, MaxDigestParts> now{};
    const auto names = _digest.PartNames();
    const std::size_t count = std::min<std::size_t>(names.size(), MaxDigestParts);
    // Fills the game's own part order; `_partOf` translates from the file's order below.
    _digest.Digest(std::span<std::uint64_t>(now.data(), count));
    std::string differing;
    for (std::size_t i = 0; i < _file.header.digestParts.size(); ++i) {
        // The recording keeps one byte per part, so the fresh 64-bit hash is folded the same way
        // first.
        if (_partOf[i] < 0 || FoldDigest(now[_partOf[i]]) == check.digest[i]) continue;
        if (!differing.empty()) differing += ", ";
        differing += _file.header.digestParts[i];
    }
    if (differing.empty()) {
        _lastMatched = check.frame;
        return;
    }
    char when[160];
    std::snprintf(when, sizeof when,
                  "frame %d (%.2f s of game time; the check before, at frame %d, matched)",
                  check.frame, _engine.Time().time, _lastMatched);
    _divergence = std::string("the replay went another way than the recording by ") + when +
                  ": it differs in " + differing;
    _finished = true;
}

}  // namespace engine
