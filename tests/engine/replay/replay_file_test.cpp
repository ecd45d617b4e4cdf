// A replay file gives back exactly what was recorded, stays small for a person's drags, and
// refuses every file it cannot trust with a message that says why.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/replay/replay_file.h"

namespace {

using engine::InputEvent;
using engine::ReplayRecord;
using Kind = InputEvent::Kind;

// One record to be written. The kind decides which of the later fields count; the others keep
// their defaults.
struct Stamped {
    int frame;
    ReplayRecord::Kind kind;
    InputEvent input{};
    glm::ivec2 size{0};
    std::uint8_t digest = 0;
};

// Writes the records, closes the stream at `last` and reads it back.
std::vector<ReplayRecord> RoundTrip(const std::vector<Stamped>& records, int last,
                                    std::size_t* bytes = nullptr) {
    // The writer's calls mirror the record kinds one to one, so a new kind needs a case here
    // before it can be tested.
    engine::ReplayStreamWriter w;
    for (const Stamped& r : records) {
        switch (r.kind) {
            case ReplayRecord::Kind::Input:
                w.Input(r.frame, r.input);
                break;
            case ReplayRecord::Kind::ApplicationPause:
                w.ApplicationPause(r.frame);
                break;
            case ReplayRecord::Kind::ScreenSize:
                w.ScreenSize(r.frame, r.size);
                break;
            case ReplayRecord::Kind::Digest:
                // Each digest has a single part, and the reader below is told the same count. The
                // two must agree, or the reader would take the wrong number of bytes for a digest.
                w.Digest(r.frame, &r.digest, 1);
                break;
            // The end is not written as a record of its own; Closed adds it at the frame given in
            // `last`.
            case ReplayRecord::Kind::End:
                break;
        }
    }
    const std::string stream = w.Closed(last);
    if (bytes) *bytes = stream.size();
    engine::ReplayStreamReader reader(stream, 1);
    std::vector<ReplayRecord> out;
    for (ReplayRecord r = reader.Next(); r.kind != ReplayRecord::Kind::End; r = reader.Next())
        out.push_back(r);
    // The loop stops at the end record without storing it. Asking once more must give the end
    // again, and that second answer becomes the last element, so the result is one longer than the
    // input.
    out.push_back(reader.Next());
    EXPECT_TRUE(reader.Exhausted());
    return out;
}

// Builds an input record; for a pointer event the code is the pointer's id, while for a key it is
// the key.
Stamped Pointer(int frame, Kind kind, int id, float x, float y) {
    return {frame, ReplayRecord::Kind::Input, {kind, id, {x, y}}};
}

TEST(ReplayStream, EveryKindOfRecordComesBackAtItsFrame) {
    // Frames never go back, though several records may share one. All positions are multiples of
    // 1/256 pixel, for example 275.0078125 = 275 + 2/256, which is what lets the comparison below
    // be exact.
    const std::vector<Stamped> records = {
        {1, ReplayRecord::Kind::ScreenSize, {}, {540, 960}},
        {1, ReplayRecord::Kind::Digest, {}, {}, 0xEF},
        Pointer(3, Kind::PointerDown, 0, 270, 288),
        Pointer(3, Kind::PointerMove, 0, 272, 289),           // whole pixels
        Pointer(4, Kind::PointerMove, 0, 275, 291),           // a short move
        Pointer(4, Kind::PointerMove, 0, 275.0078125f, 291),  // a fraction of a pixel
        Pointer(6, Kind::PointerMove, 0, 290, 250),           // a jump
        Pointer(9, Kind::PointerMove, 0, 306, 207),           // a short move three frames on
        Pointer(10, Kind::PointerMove, 0, 329, 156),          // a sharp turn
        Pointer(10, Kind::PointerDown, 3, -12.5f, 4000),      // another finger, off the screen
        Pointer(11, Kind::PointerMove, 3, -11.5f, 3990),
        Pointer(11, Kind::PointerUp, 3, -11.5f, 3990),
        Pointer(11, Kind::PointerUp, 0, 329, 156),
        {20, ReplayRecord::Kind::Input, {Kind::KeyDown, 'r', {}}},
        {20, ReplayRecord::Kind::Input, {Kind::KeyUp, 'r', {}}},
        {900, ReplayRecord::Kind::Input, {Kind::ReleaseAll, 0, {}}},
        {900, ReplayRecord::Kind::ApplicationPause},
        {100000, ReplayRecord::Kind::ScreenSize, {}, {1, 7680}},
    };
    // The stream is closed 123 frames after its last record, so the end's frame cannot simply be
    // copied from that record.
    const std::vector<ReplayRecord> back = RoundTrip(records, 100123);
    ASSERT_EQ(back.size(), records.size() + 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].frame, records[i].frame);
        EXPECT_EQ(back[i].kind, records[i].kind);
        // Only the fields that belong to the kind are compared; a reader need not fill in the
        // rest.
        if (records[i].kind == ReplayRecord::Kind::Input) {
            EXPECT_EQ(back[i].input.kind, records[i].input.kind);
            EXPECT_EQ(back[i].input.code, records[i].input.code);
            EXPECT_EQ(back[i].input.position, records[i].input.position);
        }
        if (records[i].kind == ReplayRecord::Kind::ScreenSize) {
            EXPECT_EQ(back[i].size, records[i].size);
        }
        if (records[i].kind == ReplayRecord::Kind::Digest) {
            EXPECT_EQ(back[i].digest[0], records[i].digest);
        }
    }
    EXPECT_EQ(back.back().kind, ReplayRecord::Kind::End);
    EXPECT_EQ(back.back().frame, 100123);
}

TEST(ReplayStream, PositionsAreKeptToAStepOf1Over256PixelAndComeBackExactly) {
    // In steps of 1/256 the x is 100351.99, which rounds to 100352 and so to exactly 392. The y is
    // 3160.47, which rounds to 3160 and so to 12.34375. The error is at most half a step, 1/512.
    const glm::vec2 touch{391.99997f, 12.3456f};
    const glm::vec2 kept = engine::RoundReplayPosition(touch);
    EXPECT_LE(std::abs(kept.x - touch.x), 1.0f / 512);
    EXPECT_LE(std::abs(kept.y - touch.y), 1.0f / 512);
    // Rounding twice must change nothing, so that a position that was already rounded is recorded
    // as it stands.
    EXPECT_EQ(engine::RoundReplayPosition(kept), kept);
    const auto back = RoundTrip({Pointer(1, Kind::PointerDown, 1, kept.x, kept.y)}, 1);
    EXPECT_EQ(back[0].input.position, kept);
}

TEST(ReplayStream, ASmoothDragOfWholePixelsTakesAByteAMove) {
    // A drag that speeds up and slows down, one mouse move a frame, as a person's hand moves.
    std::vector<Stamped> drag = {Pointer(1, Kind::PointerDown, 0, 100, 100)};
    float x = 100, y = 100;
    // Frames 2 to 601 give one move each, 600 in all.
    for (int f = 2; f < 602; ++f) {
        // The integer division holds a speed for four frames. The speed climbs from 0 to 10 and
        // falls again: f = 2 gives 10 - 10 = 0, f = 40 gives 10 - 0 = 10. Moves of no distance are
        // recorded too.
        const int speed = 10 - std::abs(((f / 4) % 20) - 10);
        x += static_cast<float>(speed);
        // Halving as an integer keeps y on whole pixels, as the test needs: at speed 7 it moves by
        // 3.
        y -= static_cast<float>(speed / 2);
        drag.push_back(Pointer(f, Kind::PointerMove, 0, x, y));
    }
    drag.push_back(Pointer(602, Kind::PointerUp, 0, x, y));
    std::size_t bytes = 0;
    RoundTrip(drag, 602, &bytes);
    // At one byte a move this leaves less than 20 bytes for the press, the release and the end.
    EXPECT_LT(bytes, 620u);  // 600 moves
}

// A small whole file: a header with saves and a stream of a few records; `edit` changes the
// header first (as a hand might, the check sum then made right by the encoder).
std::string SampleFile(void (*edit)(engine::ReplayHeader&) = nullptr) {
    engine::ReplayHeader h;
    h.buildId = "test build";
    h.seed = 3;
    h.scene = "Game";
    h.options = "--autoplay --seed 3";
    h.screen = {540, 960};
    h.digestParts = {"view", "score"};
    h.saves = {{"PlayerData", R"({"_level":2,"_columnIndex":5})"}, {"GameConfig", ""}};
    // The edit runs on a header that is otherwise complete, so a test changes one thing and a
    // refusal can be put down to it.
    if (edit) edit(h);
    engine::ReplayStreamWriter w;
    w.ScreenSize(1, {540, 960});
    w.Input(2, {Kind::PointerDown, 0, {10, 20}});
    const std::uint8_t parts[2] = {1, 2};
    // Two parts are written because the header names two, "view" and "score".
    w.Digest(60, parts, 2);
    return engine::EncodeReplay(h, w.Closed(75), R"({"levels":[]})");
}

TEST(ReplayFile, TheHeaderSavesStreamAndReportComeBack) {
    const engine::ReplayFile f = engine::DecodeReplay(SampleFile());
    EXPECT_EQ(f.header.buildId, "test build");
    ASSERT_TRUE(f.header.seed);
    EXPECT_EQ(*f.header.seed, 3u);
    EXPECT_EQ(f.header.scene, "Game");
    EXPECT_EQ(f.header.options, "--autoplay --seed 3");
    EXPECT_EQ(f.header.screen, glm::ivec2(540, 960));
    EXPECT_EQ(f.header.digestParts, (std::vector<std::string>{"view", "score"}));
    // The second save has empty content and must still come back as an entry.
    ASSERT_EQ(f.header.saves.size(), 2u);
    EXPECT_EQ(f.header.saves[0].content, R"({"_level":2,"_columnIndex":5})");
    EXPECT_EQ(f.report, R"({"levels":[]})");
    // The header above was given no frame count; 75 is the frame at which the stream was closed.
    EXPECT_EQ(f.frames, 75);
}

// Expects DecodeReplay to refuse `bytes` with a message holding `said`.
void ExpectRefused(const std::string& bytes, const std::string& said) {
    try {
        engine::DecodeReplay(bytes);
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the calling test.
        ADD_FAILURE() << "accepted; expected: " << said;
    } catch (const engine::ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
    }
}

TEST(ReplayFile, ABadFileIsRefusedSayingWhy) {
    const std::string good = SampleFile();
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    // The message tells which check refused the file. The one that is a byte over the limit holds
    // nothing but the letter x, yet its size is what gets reported. The edited headers are encoded
    // with a right sum, so they get as far as the checks of the header's fields.
    const Case cases[] = {
        {"empty", "", "cut short"},
        {"cut in its first line", good.substr(0, 5), "cut short"},
        {"another kind of file", "{\"levels\":[]}", "not a skylock replay"},
        {"cut short", good.substr(0, good.size() - 9), "check sum"},
        {"a byte changed",
         [&] {
             std::string b = good;
             // Flips a single bit and keeps the length, so the damage is not visible as a cut.
             b[b.size() / 2] ^= 0x20;
             return b;
         }(),
         "check sum"},
        {"too large", std::string(engine::MaxReplayBytes + 1, 'x'), "more than any replay"},
        {"a newer format", SampleFile([](engine::ReplayHeader& h) { h.version = 2; }),
         "newer skylock"},
        {"a save file's name that is a path",
         SampleFile([](engine::ReplayHeader& h) { h.saves[1].name = "../../x"; }),
         "not a plain file name"},
        {"a hidden save file",
         SampleFile([](engine::ReplayHeader& h) { h.saves[1].name = ".bashrc"; }),
         "not a plain file name"},
        {"a save file twice",
         SampleFile([](engine::ReplayHeader& h) { h.saves[1].name = "PlayerData"; }), "twice"},
        {"a screen beyond any display", SampleFile([](engine::ReplayHeader& h) {
             h.screen = {65535, 960};
         }),
         "beyond any display"},
        {"no first scene", SampleFile([](engine::ReplayHeader& h) { h.scene.clear(); }),
         "no first scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.bytes, c.said);
    }
}

TEST(ReplayFile, EveryCutAndEveryFlippedByteIsRefusedNeverAccepted) {
    const std::string good = SampleFile();
    // Tries each proper prefix, from the empty one to the file without its last byte; the whole
    // file is left out because it is valid.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(engine::DecodeReplay(good.substr(0, n)), engine::ReplayError) << n;
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string b = good;
        // The exclusive or changes exactly one bit, so the copy differs from the good file at each
        // position, the first line and the sum included.
        b[i] = static_cast<char>(b[i] ^ 0x01);
        EXPECT_THROW(engine::DecodeReplay(b), engine::ReplayError) << i;
    }
}

TEST(ReplayFile, AHandEditedStreamWithItsSumMadeRightIsStillRefused) {
    // Streams no recorder writes, each sealed with a right check sum.
    struct Case {
        // Passing a length to std::string keeps zero bytes at which a bare literal would end.
        const char* name;
        std::string stream;
        const char* said;
    };
    const Case cases[] = {
        {"no end mark", "\x81\x00\x00\x00", "ends before its end mark"},
        {"pointer 16", std::string("\x81\x10\x00\x00\x8c", 5), "pointer 16"},
        {"an unknown key", std::string("\x86\x7f\x8c", 3), "key 127"},
        {"an unknown kind", std::string("\x8f\x8c", 2), "unknown kind"},
        {"beyond a day", std::string("\xfc\xff\xff\xff\xff\x0f", 6), "frames"},
        {"bytes after the end", std::string("\x8c\x00", 2), "after its end mark"},
        {"a pointer beyond any screen", std::string("\x83\x00\xfe\xff\xff\xff\x0f\x00\x8c", 9),
         "beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first scene and an ordinary screen size are set because a header without them would
        // be refused before the stream's own fault could be reported.
        engine::ReplayHeader h;
        h.scene = "Game";
        h.screen = {540, 960};
        // The file is encoded before ExpectRefused is entered, so an encoder that throws does not
        // pass for a refusal. DecodeReplay alone must find the fault: no reader is run over the
        // stream here.
        ExpectRefused(engine::EncodeReplay(h, c.stream, ""), c.said);
    }
}

}  // namespace
