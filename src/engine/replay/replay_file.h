#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

// A replay file that cannot be used: cut short, damaged, too large, from a newer format, or
// holding something no recording holds. The message says which and where.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The layout of a replay file is written down in docs/replay-format.md.
inline constexpr std::uint32_t ReplayFormatVersion = 1;
// A whole file is at most this large: hours of a person's play fit many times over, and a file
// far beyond it is refused unread.
inline constexpr std::size_t MaxReplayBytes = 8u << 20;
// Every recorded frame is this long: headless runs step by it, and windows run whole frames of
// it at the display's pace.
inline constexpr int ReplayFramesPerSecond = 60;
// A recording stops at a day of play (a replay of it takes minutes headless).
inline constexpr int MaxReplayFrames = ReplayFramesPerSecond * 60 * 60 * 24;
inline constexpr int MaxDigestParts = 8;
inline constexpr int MaxReplaySaveFiles = 64;
inline constexpr std::size_t MaxReplaySaveFileBytes = 1u << 20;
// Pointer positions are stored in steps of 1/256 of a screen pixel.
inline constexpr float ReplayPositionSteps = 256.0f;

// A file of the data folder as the recorded run found it when it started.
struct ReplaySaveFile {
    std::string name;
    std::string content;
};

// What a replay starts from.
struct ReplayHeader {
    std::uint32_t version = ReplayFormatVersion;
    std::string buildId;                   // the program that recorded it
    std::optional<std::uint64_t> seed;     // the shared generator's seed, if one was given
    std::string scene;                     // the first scene
    std::string options;                   // the command line, for people to read
    glm::ivec2 screen{0};                  // the game's screen in pixels as the first scene loaded
    std::vector<std::string> digestParts;  // what each part of a state check covers
    std::vector<ReplaySaveFile> saves;
};

// One entry of the recorded stream, stamped with the frame (counted from 1) it belongs to.
struct ReplayRecord {
    enum class Kind : std::uint8_t { Input, ApplicationPause, ScreenSize, Digest, End };
    Kind kind = Kind::End;
    int frame = 0;
    InputEvent input{};  // Input: position in screen pixels, exactly as the game read it
    glm::ivec2 size{0};  // ScreenSize
    std::array<std::uint8_t, MaxDigestParts> digest{};  // Digest, one per header part
};

// Whether `name` may be a save file's name in a replay: a plain file name of letters, digits,
// '.', '_' and '-', not starting with '.', at most 255 bytes. Anything else (a path, "..") is
// refused, so a replay writes its files only into its own scratch folder.
bool IsReplaySaveName(std::string_view name);

// The position a recorder keeps for `position`: the nearest step of 1/256 pixel. The game
// reads this one in a recorded run and in its replay alike.
glm::vec2 RoundReplayPosition(glm::vec2 position);

// Builds the recorded stream. Appending never allocates while the reserved room lasts.
class ReplayStreamWriter {
public:
    explicit ReplayStreamWriter(std::size_t reserve = 64u << 10);

    // `frame` is never less than the last one written.
    void Input(int frame, const InputEvent& event);
    void ApplicationPause(int frame);
    void ScreenSize(int frame, glm::ivec2 size);
    void Digest(int frame, const std::uint8_t* parts, int count);
    // The stream as it stands, closed at `lastFrame`.
    std::string Closed(int lastFrame) const;
    std::size_t Size() const { return _bytes.size(); }
    int Frame() const { return _frame; }

private:
    void Tag(int kind, int frame);
    void Varint(std::uint64_t value);
    void Signed(std::int64_t value);

    std::string _bytes;
    int _frame = 0;
    int _lastPointer = 0;
    std::array<glm::i64vec2, InputSystem::MaxPointers> _at{};     // in 1/256 pixel
    std::array<glm::i64vec2, InputSystem::MaxPointers> _delta{};  // the last move's
};

// Reads a recorded stream back, record by record. Throws ReplayError on anything malformed.
class ReplayStreamReader {
public:
    ReplayStreamReader(std::string_view bytes, int digestParts);
    // The next record; after the End record it returns that again.
    ReplayRecord Next();
    bool AtEnd() const { return _ended; }
    // Whether every byte has been read.
    bool Exhausted() const { return _at == _bytes.size(); }

private:
    std::uint8_t Byte();
    std::uint64_t Varint();
    std::int64_t Signed();
    [[noreturn]] void Fail(const std::string& what) const;
    glm::i64vec2 Move(int pointer, glm::i64vec2 by);
    // A move of the last pointer whose movement changed by `change` whole pixels.
    ReplayRecord Turn(ReplayRecord& r, glm::i64vec2 change);

    std::string_view _bytes;
    std::size_t _at = 0;
    int _digestParts;
    int _frame = 0;
    int _lastPointer = 0;
    bool _ended = false;
    ReplayRecord _end;
    std::array<glm::i64vec2, InputSystem::MaxPointers> _pos{};
    std::array<glm::i64vec2, InputSystem::MaxPointers> _delta{};
};

// A whole replay: where it starts, what was played, and the report the recorded run wrote.
struct ReplayFile {
    ReplayHeader header;
    std::string stream;
    std::string report;  // the run report's JSON without wall_seconds
    int frames = 0;      // the last frame of the stream
};

// The check sum a replay file ends with (CRC-32), of `bytes`.
std::uint32_t ReplayCheckSum(std::string_view bytes);

// The bytes of a replay file.
std::string EncodeReplay(const ReplayHeader& header, std::string_view stream,
                         std::string_view report);
// Reads and checks a whole replay file (its size, kind, version, check sum and every record),
// so that a replay that starts never meets a bad record. Throws ReplayError.
ReplayFile DecodeReplay(std::string_view bytes);

}  // namespace engine
