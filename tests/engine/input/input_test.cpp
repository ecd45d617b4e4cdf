/*
 * Drives the engine's input system through a headless runner: tests queue key and pointer events,
 * step a frame, then compare what components, static queries and a pointer sink saw. Queued events
 * take effect when a frame is stepped, so the order of queue calls and steps is what each frame
 * test is about. The fixture supplies the runner, the input system living in its engine and a sink
 * that logs pointer events as text. Two further tests check how key names and numbers are parsed,
 * directly and from resource files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/field_reader.h"
#include "engine/core/registry.h"
#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "platform/headless/headless_runner.h"
#include "support/alloc_counter.h"

using namespace engine;

namespace {

// Writes every pointer event it gets as text: "down 0 (10,20)", "drag 0 (15,20) +(5,0)".
class RecordingSink : public IPointerSink {
public:
    std::vector<std::string> log;
    void OnPointerDown(const PointerEvent& e) override { Add("down", e, false); }
    void OnPointerDrag(const PointerEvent& e) override { Add("drag", e, true); }
    void OnPointerUp(const PointerEvent& e) override { Add("up", e, false); }

private:
    // The cast drops the fraction, toward zero, so 2.9 and 2.1 would both log as 2; the tests use
    // whole coordinates where they compare text.
    static std::string N(float v) { return std::to_string(static_cast<int>(v)); }
    void Add(const char* kind, const PointerEvent& e, bool withDelta) {
        std::string s = std::string(kind) + " " + std::to_string(e.pointerId) + " (" +
                        N(e.position.x) + "," + N(e.position.y) + ")";
        if (withDelta) s += " +(" + N(e.delta.x) + "," + N(e.delta.y) + ")";
        log.push_back(s);
    }
};

// What the game's components see of a key during their Update.
class KeyWatcher : public Component {
public:
    // Gets one entry per Update, so the index of an entry is the frame it was seen in.
    std::vector<std::string> seen;
    void Update() override {
        // Joins three independent answers, so a press and release within one frame reads
        // "down/up", while a frame with no key activity reads "-".
        seen.push_back(std::string(Input::GetKeyDown(KeyCode::R) ? "down" : "-") +
                       (Input::GetKey(KeyCode::R) ? "/held" : "") +
                       (Input::GetKeyUp(KeyCode::R) ? "/up" : ""));
    }
};

class KeyProbe : public Component {
public:
    KeyCode restart = KeyCode::None;
    KeyCode speed = KeyCode::None;
    KeyCode pause = KeyCode::None;
    KeyCode help = KeyCode::None;
    // The quoted names are the field names the resource files use; a key that fails to parse is
    // reported under the same name.
    void ReadFields(FieldReader& r) {
        r.Field("restart", restart);
        r.Field("speed", speed);
        r.Field("pause", pause);
        r.Field("help", help);
    }
};

class InputTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so runner must stay declared above input,
    // which is bound to a system inside the runner's engine.
    InputTest() : runner(Options()), input(*runner.GetEngine().GetSystem<InputSystem>()) {
        input.SetPointerSink(&sink);
    }
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        // Two adjacent string literals are joined here, so the macro has to expand to a literal
        // and not to a variable.
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/input";
        return o;
    }
    platform::HeadlessRunner runner;
    InputSystem& input;
    RecordingSink sink;
};

TEST_F(InputTest, AKeyIsDownOnlyInTheFrameItWentDown) {
    auto& watcher = runner.GetEngine().CreateObject("Watcher").AddComponent<KeyWatcher>();
    input.QueueKeyDown(KeyCode::R);
    runner.Step();
    input.QueueKeyDown(KeyCode::R);  // auto-repeat while held is not a new press
    runner.Step();
    runner.Step();
    input.QueueKeyUp(KeyCode::R);
    runner.Step();
    input.QueueKeyDown(KeyCode::R);  // a tap inside one frame still went down in it
    input.QueueKeyUp(KeyCode::R);
    runner.Step();
    input.QueueKeyUp(KeyCode::R);  // an up without a down is nothing
    runner.Step();
    // One entry for each of the six steps. The second down leaves "-/held" because the key was
    // already held, and the tap in step five shows both edges but no "/held", since the key is up
    // again by the time Update runs.
    EXPECT_EQ(watcher.seen,
              (std::vector<std::string>{"down/held", "-/held", "-/held", "-/up", "down/up", "-"}));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::T));
}

TEST_F(InputTest, SeveralPointersAreCountedAndIdsOutOfRangeAreIgnored) {
    // Of these seven ids four lie in the range 0 to MaxPointers - 1 and are counted; -1,
    // MaxPointers and 1000 are dropped.
    for (int id : {0, 3, 9, InputSystem::MaxPointers - 1, -1, InputSystem::MaxPointers, 1000})
        input.QueuePointerDown(id, {float(id), 1});
    input.QueuePointerUp(5, {5, 5});  // never went down
    runner.Step();
    EXPECT_EQ(input.TouchCount(), 4);
    EXPECT_EQ(Input::TouchCount(), 4);
    EXPECT_TRUE(input.IsPointerDown(9));
    EXPECT_FALSE(input.IsPointerDown(5));
    EXPECT_FALSE(input.IsPointerDown(-1));
    // The unmatched up of pointer 5 releases nothing, yet it was the last event queued and still
    // moves the shared position.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(5, 5));

    // The repeated down adds no second press, so a single up releases pointer 3. With pointer 0
    // also up, the four touches become two.
    input.QueuePointerDown(3, {30, 30});  // a second down of a pointer that is down
    input.QueuePointerUp(3, {30, 30});
    input.QueuePointerUp(0, {0, 1});
    runner.Step();
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_TRUE(Input::IsPointerDown());
    // Releases the two pointers still down, and the sink hears an up for both, which brings the
    // ups to 2 + 2 = 4.
    input.QueueReleaseAll();
    runner.Step();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(Input::IsPointerDown());
    // Downs and ups stay paired, whatever came in.
    int downs = 0, ups = 0;
    for (auto& line : sink.log) {
        // rfind with position 0 matches only at the start of the line, and the comparison adds 1
        // or 0.
        downs += line.rfind("down", 0) == 0;
        ups += line.rfind("up", 0) == 0;
    }
    EXPECT_EQ(downs, 4);
    EXPECT_EQ(ups, 4);
}

TEST_F(InputTest, DragsCarryTheMovementSinceTheirPreviousEventAndReachTheSinkInOrder) {
    input.QueuePointerMove(0, {1, 1});  // not down: only the position follows
    input.QueuePointerDown(0, {10, 10});
    input.QueuePointerDown(2, {100, 100});
    // Deltas are kept per pointer: pointer 0 goes from (10,10) to (15,10) and logs +(5,0), and its
    // next drag measures from (15,10) although pointer 2 moved in between.
    input.QueuePointerMove(0, {15, 10});
    input.QueuePointerMove(2, {90, 100});
    input.QueuePointerMove(0, {15, 22});
    input.QueuePointerMove(0, {15, 22});  // no movement, no drag
    runner.Step();
    // The last known place was (15,22), so the sink first gets a drag of +(5,0) and then the up.
    // Pointer 2 is released where it already was and gets no drag.
    input.QueuePointerUp(0, {20, 22});  // movement that came only with the up
    input.QueuePointerUp(2, {90, 100});
    // Pointer 2 is up by now, so nothing reaches the sink, but the position asked for at the end
    // becomes (0,0).
    input.QueuePointerMove(2, {0, 0});
    runner.Step();
    EXPECT_EQ(sink.log, (std::vector<std::string>{
                            "down 0 (10,10)", "down 2 (100,100)", "drag 0 (15,10) +(5,0)",
                            "drag 2 (90,100) +(-10,0)", "drag 0 (15,22) +(0,12)",
                            "drag 0 (20,22) +(5,0)", "up 0 (20,22)", "up 2 (90,100)"}));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(0, 0));
}

// A sink that reacts to a pointer by queueing more input (as a player driving the game may).
class EchoSink : public IPointerSink {
public:
    explicit EchoSink(InputSystem& input) : _input(input) {}
    int downs = 0;
    void OnPointerDown(const PointerEvent& e) override {
        ++downs;
        // Runs while the input system is delivering events, so the queue is added to in the middle
        // of a frame's dispatch.
        _input.QueuePointerUp(e.pointerId, e.position);
    }
    void OnPointerDrag(const PointerEvent&) override {}
    void OnPointerUp(const PointerEvent&) override {}

private:
    InputSystem& _input;
};

TEST_F(InputTest, InputQueuedByTheSinkWaitsForTheNextFrame) {
    EchoSink echo(input);
    input.SetPointerSink(&echo);
    input.QueuePointerDown(1, {5, 5});
    runner.Step();
    // The echoed up is still waiting here; were it handled in the same frame, the count would
    // already be 0.
    EXPECT_EQ(input.TouchCount(), 1);
    runner.Step();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(echo.downs, 1);
}

TEST_F(InputTest, AWarmInputFrameAllocatesNothing) {
    auto frame = [&] {
        input.QueuePointerDown(0, {1, 1});
        for (int i = 0; i < 20; ++i) input.QueuePointerMove(0, {float(i), 2});
        input.QueuePointerUp(0, {3, 3});
        input.QueueKeyDown(KeyCode::Space);
        input.QueueKeyUp(KeyCode::Space);
        // Calls the input system directly instead of stepping the runner, so allocations elsewhere
        // in a frame don't enter the count.
        input.OnInput();
    };
    sink.log.reserve(10000);
    // A first, uncounted run lets storage that is reused between frames grow to the size this load
    // needs.
    frame();
    sink.log.clear();
    // The recording sink builds strings for its log, which would be counted as well, so it is
    // detached before the count is read.
    input.SetPointerSink(nullptr);
    const long before = alloc_counter::Count();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(alloc_counter::Count() - before, 0);
}

TEST(KeyNames, NamesAndNumbersReadBackAsKeys) {
    struct Case {
        const char* text;
        bool known;
        KeyCode key;
    };
    const Case cases[] = {
        {"R", true, KeyCode::R},
        {"r", true, KeyCode::R},
        {"7", true, KeyCode::Digit7},
        {"F1", true, KeyCode::F1},
        {"f12", true, KeyCode::F12},
        {"Space", true, KeyCode::Space},
        {"Return", true, KeyCode::Enter},
        {"ESCAPE", true, KeyCode::Escape},
        {"backspace", true, KeyCode::Backspace},
        {"UpArrow", true, KeyCode::Up},
        {"114", true, KeyCode::R},
        {"260", true, KeyCode::F1},
        {"", false, KeyCode::None},
        {"F13", false, KeyCode::None},
        {"Shift", false, KeyCode::None},
        {"999", false, KeyCode::None},
        {"65", false, KeyCode::None},
        {"R2", false, KeyCode::None},
    };
    for (const Case& c : cases) {
        // Starts at None for each case, so the check below also shows that refused text leaves the
        // key at None.
        KeyCode key = KeyCode::None;
        EXPECT_EQ(ParseEnumName(c.text, key), c.known) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        if (c.known) {
            KeyCode back = KeyCode::None;
            // Aliases need not come back as the same text, but the name given for a key must parse
            // to that key: "Return" reads as Enter, and Enter's own name has to read as Enter
            // again.
            EXPECT_TRUE(ParseEnumName(KeyCodeName(key), back)) << c.text;
            EXPECT_EQ(back, key) << c.text;
        }
    }
}

TEST_F(InputTest, ResourceFilesNameKeysByNameOrNumber) {
    Engine& e = runner.GetEngine();
    // Ties the type to the name the templates refer to, so it comes before they are loaded and
    // instantiated.
    e.Types().Component<KeyProbe>("KeyProbe");
    const auto* keys = e.Resources().Load<Template>("Templates/Keys");
    ASSERT_NE(keys, nullptr);
    auto& probe = *e.Instantiate(*keys).GetComponent<KeyProbe>();
    EXPECT_EQ(probe.restart, KeyCode::R);
    EXPECT_EQ(probe.speed, KeyCode::T);
    EXPECT_EQ(probe.pause, KeyCode::Escape);
    EXPECT_EQ(probe.help, KeyCode::F1);
    try {
        e.Instantiate(*e.Resources().Load<Template>("Templates/BadKey"));
        // Reached only when nothing was thrown; the failure is recorded without ending the test.
        ADD_FAILURE() << "an unknown key name was accepted";
    } catch (const ResourceError& error) {
        // The message has to lead an author to the mistake, so it must name the file, the field
        // and the refused value.
        const std::string message = error.what();
        EXPECT_NE(message.find("BadKey.json"), std::string::npos) << message;
        EXPECT_NE(message.find("restart"), std::string::npos) << message;
        EXPECT_NE(message.find("F13"), std::string::npos) << message;
    }
}

}  // namespace
