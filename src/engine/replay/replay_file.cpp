/*
 * Turns a recorded play into bytes and back. ReplayStreamWriter packs input, pauses, screen sizes
 * and state digests into short records that hold differences: frames since the last record, and a
 * pointer's movement since its last position. ReplayStreamReader rebuilds the values by keeping
 * the same running state, so a change to how one side updates its frame, last pointer, position or
 * delta must be made on the other too. EncodeReplay wraps the stream with a header, save files, a
 * report and a check sum; DecodeReplay verifies these and reads the stream through once before
 * returning it.
 */
#include "engine/replay/replay_file.h"

#include <algorithm>
#include <cmath>

#include "engine/input/key_code.h"

namespace engine {

namespace {

constexpr std::string_view Magic = "skylock replay\n";
constexpr std::size_t MaxShortText = 256;
constexpr std::size_t MaxOptionsText = 4096;
constexpr std::size_t MaxReportBytes = 1u << 20;
constexpr int MaxScreenSide = 7680;
constexpr long long MaxScreenPixels = 7680LL * 4320LL;
// Positions beyond this many pixels from the screen are kept at it (no pointer gets there).
constexpr float MaxPositionPixels = 1 << 22;
// Positions are stored in whole steps of 1/256 pixel: 10.5 pixels is 2688 steps.
constexpr std::int64_t PixelSteps = 256;
// This is MaxPositionPixels in steps, 2^22 pixels times 2^8 steps, so the two have to change
// together.
constexpr std::int64_t MaxPositionSteps = std::int64_t{1} << 30;

// The long form's kinds (docs/replay-format.md); a short move has a tag byte below 0x80.
enum Kind : int {
    // The values are written into files and fill the low four bits of a tag, so they cannot be
    // renumbered or pass 15. The six pointer kinds are also computed with: adding 3 turns Fine
    // into Pixels, and the remainder by 3 tells down, move and up apart.
    PointerDownFine = 0,
    PointerMoveFine = 1,
    PointerUpFine = 2,
    PointerDownPixels = 3,
    PointerMovePixels = 4,
    PointerUpPixels = 5,
    KeyDown = 6,
    KeyUp = 7,
    ReleaseAll = 8,
    ApplicationPause = 9,
    ScreenSize = 10,
    Digest = 11,
    End = 12,
    PointerTurn = 13,
};
constexpr int InlineAdvance = 7;  // the tag's advance field value that means "a number follows"

std::uint32_t Crc32Of(std::string_view bytes) {
    // The usual reflected CRC-32, as PNG and zip use it; the text 123456789 gives 0xCBF43926. The
    // table holds the result of eight one-bit steps for each byte value and is built on the first
    // call.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint64_t ZigZag(std::int64_t v) {
    // Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0,
    // -1, 1, -2 become 0, 1, 2, 3. The right shift gives all ones for a negative value and zero
    // otherwise.
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

void PutVarint(std::string& out, std::uint64_t v) {
    // Seven bits go in each byte, lowest first, with the top bit set on all but the last: 300
    // becomes AC 02.
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
void PutText(std::string& out, std::string_view text) {
    PutVarint(out, text.size());
    out.append(text);
}

bool IsPointerKind(InputEvent::Kind k) {
    return k == InputEvent::Kind::PointerDown || k == InputEvent::Kind::PointerMove ||
           k == InputEvent::Kind::PointerUp;
}

glm::i64vec2 ToSteps(glm::vec2 p) {
    return {std::llround(static_cast<double>(p.x) * PixelSteps),
            std::llround(static_cast<double>(p.y) * PixelSteps)};
}
glm::vec2 FromSteps(glm::i64vec2 s) {
    return {static_cast<float>(static_cast<double>(s.x) / PixelSteps),
            static_cast<float>(static_cast<double>(s.y) / PixelSteps)};
}

bool ValidScreen(std::uint64_t w, std::uint64_t h) {
    // The sides are tested first, so the product cannot overflow whatever the file claims.
    return w >= 1 && h >= 1 && w <= MaxScreenSide && h <= MaxScreenSide &&
           static_cast<long long>(w * h) <= MaxScreenPixels;
}

// Reads the parts of a file in order, naming the part that is missing or wrong.
class FileReader {
public:
    explicit FileReader(std::string_view bytes) : _bytes(bytes) {}

    std::uint64_t Varint(const char* what) {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte(what);
            // Nine bytes have filled 63 bits by now, so a tenth may add just one.
            if (shift == 63 && b > 1) Fail(std::string("its ") + what + " is out of range");
            // A recorder writes every number as short as it goes: one written longer was edited.
            if (shift > 0 && b == 0)
                Fail(std::string("writes its ") + what + " longer than a recorder does");
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail(std::string("its ") + what + " is out of range");
    }
    std::string_view Text(const char* what, std::size_t max) {
        const std::uint64_t n = Varint(what);
        if (n > max)
            Fail(std::string("its ") + what + " is " + std::to_string(n) + " bytes long (at most " +
                 std::to_string(max) + ")");
        if (n > _bytes.size() - _at) Cut(what);
        const std::string_view s = _bytes.substr(_at, n);
        _at += n;
        return s;
    }
    std::uint8_t Byte(const char* what) {
        if (_at >= _bytes.size()) Cut(what);
        return static_cast<std::uint8_t>(_bytes[_at++]);
    }
    std::size_t At() const { return _at; }
    [[noreturn]] void Cut(const char* what) const {
        throw ReplayError(std::string("the file is cut short: it ends in its ") + what);
    }
    [[noreturn]] void Fail(const std::string& what) const { throw ReplayError("the file " + what); }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

}  // namespace

bool IsReplaySaveName(std::string_view name) {
    // With a leading dot refused here and slashes refused below, a name cannot be "..", a hidden
    // file or a path into another directory.
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

glm::vec2 RoundReplayPosition(glm::vec2 position) {
    // Gives the position as a replay will read it back, by the same conversion to steps: 10.3
    // becomes 2637 steps, or 10.30078125. The clamp keeps the result within MaxPositionSteps,
    // beyond which the stream reader refuses a position; Input does no clamping of its own.
    const glm::vec2 p =
        glm::clamp(position, glm::vec2(-MaxPositionPixels), glm::vec2(MaxPositionPixels));
    // NaN (no platform sends one) becomes 0 rather than an undefined conversion.
    const glm::vec2 finite{std::isfinite(p.x) ? p.x : 0.0f, std::isfinite(p.y) ? p.y : 0.0f};
    return FromSteps(ToSteps(finite));
}

// ---- the stream ----

ReplayStreamWriter::ReplayStreamWriter(std::size_t reserve) {
    _bytes.reserve(reserve);
}

void ReplayStreamWriter::Tag(int kind, int frame) {
    // Frames must not go backwards between records, as the advance is stored unsigned.
    const int advance = frame - _frame;
    _frame = frame;
    const int field = advance < InlineAdvance ? advance : InlineAdvance;
    // A KeyDown three frames on has the tag B6. Twenty frames on the tag is F6, followed by the
    // whole advance, 20, and not just the part above 7.
    _bytes.push_back(static_cast<char>(0x80 | (field << 4) | kind));
    if (field == InlineAdvance) PutVarint(_bytes, static_cast<std::uint64_t>(advance));
}
void ReplayStreamWriter::Varint(std::uint64_t value) {
    PutVarint(_bytes, value);
}
void ReplayStreamWriter::Signed(std::int64_t value) {
    PutVarint(_bytes, ZigZag(value));
}

void ReplayStreamWriter::Input(int frame, const InputEvent& e) {
    using K = InputEvent::Kind;
    if (!IsPointerKind(e.kind)) {
        if (e.kind == K::ReleaseAll) return Tag(ReleaseAll, frame);
        Tag(e.kind == K::KeyDown ? KeyDown : KeyUp, frame);
        return Varint(static_cast<std::uint64_t>(e.code));
    }
    // For pointer events the code is the pointer's number and indexes the arrays directly, so it
    // has to be one the reader accepts, below InputSystem::MaxPointers.
    const int p = e.code;
    const glm::i64vec2 at = ToSteps(e.position);
    const glm::i64vec2 delta = at - _at[p];
    _at[p] = at;
    const int advance = frame - _frame;
    // The two short forms carry no pointer number, so they serve only the pointer of the last
    // pointer record.
    if (e.kind == K::PointerMove && p == _lastPointer) {
        // A drag's next step rarely changes its speed by more than a few pixels: one byte,
        // or two for a sharper turn.
        const glm::i64vec2 change = delta - _delta[p];
        if (change.x % PixelSteps == 0 && change.y % PixelSteps == 0) {
            const glm::i64vec2 c = change / PixelSteps;
            if (advance <= 3 && std::abs(c.x) <= 2 && std::abs(c.y) <= 2) {
                _frame = frame;
                _delta[p] = delta;
                // Two bits of advance and a number from 0 to 24 leave the top bit clear, which
                // marks the short form. After a step of (5, 0) pixels, a step of (6, -1) one frame
                // later is a change of (1, -1): 3 * 5 + 1 is 16, and with the advance the byte is
                // 0x30.
                _bytes.push_back(static_cast<char>((advance << 5) | ((c.x + 2) * 5 + (c.y + 2))));
                return;
            }
            if (c.x >= -8 && c.x <= 7 && c.y >= -8 && c.y <= 7) {
                _delta[p] = delta;
                Tag(PointerTurn, frame);
                // Each axis takes four bits with 8 added: a change of (-3, 7) is 0x5F.
                _bytes.push_back(static_cast<char>(((c.x + 8) << 4) | (c.y + 8)));
                return;
            }
        }
    }
    // A press or release counts as rest, so the next move's change is measured from zero. The
    // reader resets its delta in the same way; if only one side did, the short moves that follow
    // would land elsewhere.
    _delta[p] = e.kind == K::PointerMove ? delta : glm::i64vec2(0);
    _lastPointer = p;
    const bool whole = delta.x % PixelSteps == 0 && delta.y % PixelSteps == 0;
    const int base = e.kind == K::PointerDown   ? PointerDownFine
                     : e.kind == K::PointerMove ? PointerMoveFine
                                                : PointerUpFine;
    Tag(base + (whole ? PointerDownPixels : 0), frame);
    Varint(static_cast<std::uint64_t>(p));
    // Whole pixel movements are written in pixels, which keeps them short: 512 steps go out as 2,
    // in one byte instead of two.
    const std::int64_t unit = whole ? PixelSteps : 1;
    Signed(delta.x / unit);
    Signed(delta.y / unit);
}

void ReplayStreamWriter::ApplicationPause(int frame) {
    // Qualified, because inside the class the plain name means this method and not the record
    // kind.
    Tag(engine::ApplicationPause, frame);
}

void ReplayStreamWriter::ScreenSize(int frame, glm::ivec2 size) {
    Tag(engine::ScreenSize, frame);
    Varint(static_cast<std::uint64_t>(size.x));
    Varint(static_cast<std::uint64_t>(size.y));
}

void ReplayStreamWriter::Digest(int frame, const std::uint8_t* parts, int count) {
    Tag(engine::Digest, frame);
    // No count is written. The reader has to be told it, and DecodeReplay takes it from the number
    // of state check parts in the header.
    for (int i = 0; i < count; ++i) _bytes.push_back(static_cast<char>(parts[i]));
}

std::string ReplayStreamWriter::Closed(int lastFrame) const {
    // The end mark goes into a second writer that takes over the frame, so this one is unchanged
    // and can go on recording. The maximum keeps the advance from going negative when lastFrame
    // lies before the last record.
    ReplayStreamWriter end(16);
    end._frame = _frame;
    end.Tag(engine::End, std::max(lastFrame, _frame));
    return _bytes + end._bytes;
}

ReplayStreamReader::ReplayStreamReader(std::string_view bytes, int digestParts)
    : _bytes(bytes), _digestParts(digestParts) {}

void ReplayStreamReader::Fail(const std::string& what) const {
    throw ReplayError("the recorded play is damaged at byte " + std::to_string(_at) + " (frame " +
                      std::to_string(_frame) + "): " + what);
}

std::uint8_t ReplayStreamReader::Byte() {
    if (_at >= _bytes.size()) Fail("it ends before its end mark");
    return static_cast<std::uint8_t>(_bytes[_at++]);
}

std::uint64_t ReplayStreamReader::Varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = Byte();
        if (shift == 63 && b > 1) break;
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    Fail("a number is out of range");
}

std::int64_t ReplayStreamReader::Signed() {
    const std::int64_t v = UnZigZag(Varint());
    // A pointer can at most cross from one limit to the opposite one, which is twice
    // MaxPositionSteps. Bounding the number here also keeps the later multiplication by PixelSteps
    // far from overflow.
    if (v > MaxPositionSteps * 2 || v < -MaxPositionSteps * 2) Fail("a pointer moves too far");
    return v;
}

glm::i64vec2 ReplayStreamReader::Move(int pointer, glm::i64vec2 by) {
    glm::i64vec2& p = _pos[pointer];
    p += by;
    if (std::abs(p.x) > MaxPositionSteps || std::abs(p.y) > MaxPositionSteps)
        Fail("a pointer goes beyond any screen");
    return p;
}

ReplayRecord ReplayStreamReader::Turn(ReplayRecord& r, glm::i64vec2 change) {
    const int p = _lastPointer;
    // The inverse of the writer's short forms: the change adjusts the pointer's last delta, and
    // that delta then moves it. A delta of (5, 0) pixels with a change of (1, -1) moves it by (6,
    // -1).
    _delta[p] += change * PixelSteps;
    r.input = {InputEvent::Kind::PointerMove, p, FromSteps(Move(p, _delta[p]))};
    return r;
}

ReplayRecord ReplayStreamReader::Next() {
    if (_ended) return _end;
    ReplayRecord r;
    const std::uint8_t tag = Byte();
    auto advance = [&](std::uint64_t by) {
        // Compared with the frames still allowed, since the number may be any 64-bit value and
        // adding it first could overflow.
        if (by > static_cast<std::uint64_t>(MaxReplayFrames - _frame))
            Fail("it runs beyond " + std::to_string(MaxReplayFrames) + " frames");
        _frame += static_cast<int>(by);
        r.frame = _frame;
    };
    r.kind = ReplayRecord::Kind::Input;
    if (!(tag & 0x80)) {
        const int change = tag & 0x1F;
        // Five bits hold 0 to 31, but the five by five grid of changes uses only 0 to 24.
        if (change >= 25) Fail("it holds a short move of unknown form " + std::to_string(tag));
        advance(tag >> 5);
        return Turn(r, {change / 5 - 2, change % 5 - 2});
    }
    const int field = (tag >> 4) & 7;
    advance(field == InlineAdvance ? Varint() : static_cast<std::uint64_t>(field));
    const int kind = tag & 0x0F;
    switch (kind) {
        case PointerDownFine:
        case PointerMoveFine:
        case PointerUpFine:
        case PointerDownPixels:
        case PointerMovePixels:
        case PointerUpPixels: {
            const std::uint64_t p = Varint();
            if (p >= static_cast<std::uint64_t>(InputSystem::MaxPointers))
                Fail("pointer " + std::to_string(p) + " is not one the game has");
            const std::int64_t unit = kind >= PointerDownPixels ? PixelSteps : 1;
            // Declared one after the other so that x is read before y; as arguments of one
            // function call their order would be unspecified.
            const std::int64_t dx = Signed(), dy = Signed();
            const glm::i64vec2 delta{dx * unit, dy * unit};
            const int id = static_cast<int>(p);
            const int which = kind % 3;
            _delta[id] = which == 1 ? delta : glm::i64vec2(0);
            _lastPointer = id;
            const InputEvent::Kind k = which == 0   ? InputEvent::Kind::PointerDown
                                       : which == 1 ? InputEvent::Kind::PointerMove
                                                    : InputEvent::Kind::PointerUp;
            r.input = {k, id, FromSteps(Move(id, delta))};
            return r;
        }
        case KeyDown:
        case KeyUp: {
            const std::uint64_t code = Varint();
            // The range is tested on the 64-bit value, before the cast to int could cut it down to
            // a valid key.
            if (code >= static_cast<std::uint64_t>(KeyCodeLimit) ||
                !IsKeyCode(static_cast<int>(code)))
                Fail("key " + std::to_string(code) + " is not one the game has");
            r.input = {kind == KeyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                       static_cast<int>(code),
                       {}};
            return r;
        }
        case ReleaseAll:
            r.input = {InputEvent::Kind::ReleaseAll, 0, {}};
            return r;
        case ApplicationPause:
            r.kind = ReplayRecord::Kind::ApplicationPause;
            return r;
        case ScreenSize: {
            const std::uint64_t w = Varint(), h = Varint();
            if (!ValidScreen(w, h))
                Fail("a screen of " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels is beyond any display");
            r.kind = ReplayRecord::Kind::ScreenSize;
            r.size = {static_cast<int>(w), static_cast<int>(h)};
            return r;
        }
        case Digest:
            r.kind = ReplayRecord::Kind::Digest;
            for (int i = 0; i < _digestParts; ++i) r.digest[i] = Byte();
            return r;
        case PointerTurn: {
            const std::uint8_t change = Byte();
            return Turn(r, {(change >> 4) - 8, (change & 0x0F) - 8});
        }
        case End:
            r.kind = ReplayRecord::Kind::End;
            _ended = true;
            _end = r;
            return r;
        default:
            Fail("it holds a record of unknown kind " + std::to_string(kind));
    }
}

// ---- the file ----

std::uint32_t ReplayCheckSum(std::string_view bytes) {
    return Crc32Of(bytes);
}

std::string EncodeReplay(const ReplayHeader& h, std::string_view stream, std::string_view report) {
    // The parts follow each other without names or offsets, so their order is the format and
    // DecodeReplay must read them in the same one.
    std::string out(Magic);
    PutVarint(out, h.version);
    PutText(out, h.buildId);
    // The mark tells a seed of 0 from no seed at all; the number is written either way.
    out.push_back(h.seed ? 1 : 0);
    PutVarint(out, h.seed.value_or(0));
    PutText(out, h.scene);
    PutText(out, h.options);
    PutVarint(out, static_cast<std::uint64_t>(h.screen.x));
    PutVarint(out, static_cast<std::uint64_t>(h.screen.y));
    PutVarint(out, h.digestParts.size());
    for (const std::string& part : h.digestParts) PutText(out, part);
    PutVarint(out, h.saves.size());
    for (const ReplaySaveFile& f : h.saves) {
        PutText(out, f.name);
        PutText(out, f.content);
    }
    PutText(out, stream);
    PutText(out, report);
    const std::uint32_t crc = Crc32Of(out);
    // The sum covers the bytes before it, first line included, and goes out lowest byte first.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return out;
}

ReplayFile DecodeReplay(std::string_view bytes) {
    if (bytes.size() > MaxReplayBytes)
        throw ReplayError("the file is " + std::to_string(bytes.size()) +
                          " bytes long, more than any replay (at most " +
                          std::to_string(MaxReplayBytes) + ")");
    if (bytes.substr(0, Magic.size()) != Magic) {
        // A file that is just a beginning of the first line, even an empty one, counts as cut
        // short and not as a foreign file.
        if (Magic.substr(0, bytes.size()) == bytes)
            throw ReplayError("the file is cut short: it ends in its first line");
        throw ReplayError(
            "the file is not a skylock replay (it does not start with \"skylock "
            "replay\")");
    }
    FileReader in(bytes.substr(Magic.size()));
    ReplayFile f;
    ReplayHeader& h = f.header;
    const std::uint64_t version = in.Varint("format version");
    // Tested before the check sum, so that a file of a newer format gets this message even if the
    // rest of it is laid out differently.
    if (version > ReplayFormatVersion)
        throw ReplayError("the file is of replay format " + std::to_string(version) +
                          ", made by a newer skylock; this one reads format " +
                          std::to_string(ReplayFormatVersion) + " and older");
    if (version < 1) in.Fail("has format version 0, which no skylock writes");
    h.version = static_cast<std::uint32_t>(version);
    // The check sum covers everything before it; it is checked before anything is trusted.
    if (bytes.size() < Magic.size() + 4) in.Cut("check sum");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[body.size() + i]))
                  << (8 * i);
    if (Crc32Of(body) != stored)
        throw ReplayError(
            "the file is damaged, cut short or was edited: its check sum does not match");
    in = FileReader(body.substr(Magic.size()));
    // Reading starts over on the body, which ends before the check sum, so no part can run into
    // those four bytes. The version is read again just to step past it.
    in.Varint("format version");
    h.buildId = in.Text("build id", MaxShortText);
    const std::uint8_t seeded = in.Byte("seed");
    if (seeded > 1) in.Fail("has a seed mark of " + std::to_string(seeded));
    const std::uint64_t seed = in.Varint("seed");
    if (seeded) h.seed = seed;
    if (!seeded && seed != 0) in.Fail("has a seed of " + std::to_string(seed) + " marked as none");
    h.scene = in.Text("first scene", MaxShortText);
    if (h.scene.empty()) in.Fail("names no first scene");
    h.options = in.Text("command line", MaxOptionsText);
    const std::uint64_t w = in.Varint("screen width"), sh = in.Varint("screen height");
    if (!ValidScreen(w, sh))
        in.Fail("starts on a screen of " + std::to_string(w) + "x" + std::to_string(sh) +
                " pixels, beyond any display");
    h.screen = {static_cast<int>(w), static_cast<int>(sh)};
    const std::uint64_t parts = in.Varint("state check parts");
    if (parts > MaxDigestParts)
        in.Fail("checks " + std::to_string(parts) + " parts of the game's state (at most " +
                std::to_string(MaxDigestParts) + ")");
    for (std::uint64_t i = 0; i < parts; ++i)
        h.digestParts.emplace_back(in.Text("state check part", MaxShortText));
    const std::uint64_t saves = in.Varint("save file count");
    if (saves > MaxReplaySaveFiles)
        in.Fail("holds " + std::to_string(saves) + " save files (at most " +
                std::to_string(MaxReplaySaveFiles) + ")");
    for (std::uint64_t i = 0; i < saves; ++i) {
        ReplaySaveFile s;
        s.name = in.Text("save file name", 255);
        if (!IsReplaySaveName(s.name))
            in.Fail("names a save file '" + s.name +
                    "' that is not a plain file name (letters, digits, '.', '_', '-')");
        for (const ReplaySaveFile& other : h.saves)
            if (other.name == s.name) in.Fail("holds the save file '" + s.name + "' twice");
        s.content = in.Text("save file", MaxReplaySaveFileBytes);
        h.saves.push_back(std::move(s));
    }
    f.stream = in.Text("recorded play", MaxReplayBytes);
    f.report = in.Text("run report", MaxReportBytes);
    if (in.At() != body.size() - Magic.size()) in.Fail("goes on after its run report");
    // Every record is read once now, so that a replay under way never meets a bad one.
    ReplayStreamReader stream(f.stream, static_cast<int>(parts));
    ReplayRecord r;
    // This ends on any input, as each Next takes at least one byte, returns the end mark or
    // throws.
    do r = stream.Next();
    while (r.kind != ReplayRecord::Kind::End);
    if (!stream.Exhausted()) throw ReplayError("the recorded play goes on after its end mark");
    f.frames = r.frame;
    return f;
}

}  // namespace engine
