/*
 * Drives tweens through a headless engine in 0.1 s frames and compares what they wrote to their
 * targets with values worked out by hand. A test starts tweens on the fixture's object or on new
 * ones, advances time with Run or a single step, then reads the target, the callback counters and
 * the handle. The table-driven tests feed rows of starting lambdas and expected samples through
 * one shared loop. Time scale and pause are set through static calls, so they act on all tweens
 * running at that moment. Callbacks capture test locals by reference, so a tween must end or be
 * killed before those locals go.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "tween_fixture.h"

using namespace engine;
using namespace tweentest;

namespace {

// Every kind of tween, one second, linear: halfway and at the end.
struct KindCase {
    // Serves both as the created object's name and as the label on a failed check.
    const char* name;
    // Returns the tween with its ease and completion still open; Check sets both. Any preparation
    // of the target has to happen in here before the tween is created, because creation takes the
    // start value.
    std::function<Tween(TweenTest&, GameObject&, Swatch&)> start;
    // Packs the animated value into a vec4 so that one comparison serves all kinds; unused lanes
    // must be 0 here and in the expected values.
    std::function<glm::vec4(GameObject&, Swatch&)> read;
    glm::vec4 middle;
    glm::vec4 end;
};

// Derives from the fixture so that Check can use its protected engine access and frame stepping.
class TweenKinds : public TweenTest {
public:
    // Samples one case at 0.5, 1.0 and 1.5 s on an object of its own, so the cases cannot disturb
    // one another's targets.
    void Check(const KindCase& c) {
        GameObject& go = E().CreateObject(c.name);
        Swatch& sw = go.AddComponent<Swatch>();
        int completions = 0;
        // A value no case ends on, so a completion that did not run fails the comparison below as
        // well as the count.
        glm::vec4 atCompletion{-99.0f};
        // Linear replaces the default ease, which would put the middle at three quarters. The
        // value is read inside the callback because reading it after the frame could not tell
        // whether completion or the final write came first.
        c.start(*this, go, sw).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
            atCompletion = c.read(go, sw);
        });
        Run(0.5f);
        EXPECT_TRUE(Near(c.read(go, sw), c.middle)) << c.name;
        EXPECT_EQ(completions, 0) << c.name;
        Run(0.5f);
        EXPECT_TRUE(Near(c.read(go, sw), c.end)) << c.name;
        EXPECT_TRUE(Near(atCompletion, c.end))
            << c.name << ": completion ran before the final value";
        // Half a second past the end shows that completion does not repeat and that the final
        // value stays put.
        Run(0.5f);
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_TRUE(Near(c.read(go, sw), c.end)) << c.name;
    }
};

// Reads world space, so the case under the scaled parent is compared in the same units as the
// target given to Move.
glm::vec4 WorldPosition(GameObject& go, Swatch&) {
    return glm::vec4(go.GetTransform().Position(), 0);
}
// A z angle of 270 comes back as -90, which is why the long-way case below lists -90 as its end.
glm::vec4 EulerZ(GameObject& go, Swatch&) {
    // Folded to -180..180 so that 0 and 360 read alike.
    return {AngleDiff(go.GetTransform().LocalEulerAngles().z, 0.0f), 0, 0, 0};
}
glm::vec4 Rgba(GameObject&, Swatch& s) {
    return {s.color.r, s.color.g, s.color.b, s.color.a};
}

TEST_F(TweenKinds, EachKindReachesItsMiddleAndEndAndCompletesOnceAfterTheFinalValue) {
    float floatValue = 30.0f;
    GameObject& parent = E().CreateObject("Parent");
    // With this offset and scale a child's world x is 100 + 2 * local x. The target 110 is
    // therefore local 5, and a tween that mixed up the two spaces would miss both samples.
    parent.GetTransform().SetPosition({100, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    const KindCase cases[] = {
        {"move",
         [](TweenTest&, GameObject& go, Swatch&) {
             return Tweens::Move(go.GetTransform(), {10, -4, 2}, 1);
         },
         WorldPosition,
         {5, -2, 1, 0},
         {10, -4, 2, 0}},
        {"move in world space under a scaled parent",
         [&](TweenTest&, GameObject& go, Swatch&) {
             // Passing false keeps the child's local position of 0, so it starts at world x 100
             // and is at 105 halfway. Had its world position been kept, the start would be 0 and
             // the middle 55.
             go.GetTransform().SetParent(&parent.GetTransform(), false);
             return Tweens::Move(go.GetTransform(), {110, 0, 0}, 1);
         },
         WorldPosition,
         {105, 0, 0, 0},
         {110, 0, 0, 0}},
        {"scale",
         [](TweenTest&, GameObject& go, Swatch&) {
             return Tweens::Scale(go.GetTransform(), {3, 3, 1}, 1);
         },
         [](GameObject& go, Swatch&) { return glm::vec4(go.GetTransform().LocalScale(), 0); },
         {2, 2, 1, 0},
         {3, 3, 1, 0}},
        {"rotate",
         [](TweenTest&, GameObject& go, Swatch&) {
             return Tweens::Rotate(go.GetTransform(), {0, 0, 90}, 1);
         },
         EulerZ,
         {45, 0, 0, 0},
         {90, 0, 0, 0}},
        {"rotate the short way across zero",
         [](TweenTest&, GameObject& go, Swatch&) {
             // From 350 to 10 is 20 degrees through zero, so the middle is 0. Interpolating the
             // plain numbers would pass through 180 instead.
             go.GetTransform().SetLocalEulerAngles({0, 0, 350});
             return Tweens::Rotate(go.GetTransform(), {0, 0, 10}, 1);
         },
         EulerZ,
         {0, 0, 0, 0},
         {10, 0, 0, 0}},
        {"rotate beyond 360 takes the long way",
         [](TweenTest&, GameObject& go, Swatch&) {
             // The turn covers the full +270 degrees, with its middle at 135. The short way would
             // be -90 degrees with its middle at -45, yet both end at the same orientation, so
             // only the middle sample tells them apart.
             return Tweens::Rotate(go.GetTransform(), {0, 0, 270}, 1, RotateMode::Beyond360);
         },
         EulerZ,
         {135, 0, 0, 0},
         {-90, 0, 0, 0}},
        {"colour",
         [](TweenTest&, GameObject&, Swatch& s) {
             return Tweens::Color(s, {0, 0.5f, 1, 0}, 1);
         },
         Rgba,
         {0.5f, 0.75f, 1, 0.5f},
         {0, 0.5f, 1, 0}},
        {"fade keeps the colour",
         [](TweenTest&, GameObject&, Swatch& s) {
             // Set before Fade so the tween starts from it. Three different channels below 1 make
             // an accidental write to any of them visible.
             s.color = {0.2f, 0.4f, 0.6f, 1};
             return Tweens::Fade(s, 0, 1);
         },
         Rgba,
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 0}},
        {"fill",
         [](TweenTest&, GameObject&, Swatch& s) { return Tweens::Fill(s, 0, 1); },
         [](GameObject&, Swatch& s) { return glm::vec4(s.fill, 0, 0, 0); },
         {0.5f, 0, 0, 0},
         {0, 0, 0, 0}},
        {"float",
         [&](TweenTest&, GameObject&, Swatch&) {
             return Tweens::Float(30, 0, 1, [&](float v) { floatValue = v; });
         },
         [&](GameObject&, Swatch&) { return glm::vec4(floatValue, 0, 0, 0); },
         {15, 0, 0, 0},
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases) Check(c);
}

// Sprites and interface graphics write a fade's alpha themselves: the same colour, to the bit,
// as a target that is only read and written whole (the swatch).
TEST_F(TweenTest, SpritesAndGraphicsFadeToTheBitAsAWholeColourWouldAndKeepTheirChannels) {
    auto& sprite = object.AddComponent<SpriteRenderer>();
    auto& image = E().CreateObject("Bar").AddComponent<Image>();
    const Color start{0.3f, 0.6f, 0.9f, 0.8f};
    // Reached through the interface for setting and reading, while the fades below are started on
    // the concrete types, so each type's own way of fading is the one exercised.
    IColorTarget* const targets[] = {&swatch, &sprite, &image};
    for (IColorTarget* target : targets) target->SetColor(start);
    Tweens::Fade(swatch, 0.1f, 1);
    Tweens::Fade(sprite, 0.1f, 1);
    Tweens::Fade(image, 0.1f, 1);
    // The runs add up: the samples fall at 0.3 s, partway through the fade, and at 1.3 s, after
    // its end.
    for (float seconds : {0.3f, 1.0f}) {
        Run(seconds);
        for (IColorTarget* target : targets) {
            const Color c = target->GetColor();
            // Compares raw bytes with no tolerance, so a difference in the last bit of a channel
            // fails. The swatch compares with itself and serves as the reference.
            EXPECT_EQ(std::memcmp(&c, &swatch.color, sizeof c), 0) << seconds;
            // Covers the first three floats, the colour channels ahead of alpha, which have to
            // keep their starting bits.
            EXPECT_EQ(std::memcmp(&c, &start, 3 * sizeof(float)), 0) << seconds;
        }
    }
    // Exact equality: the last write must be the requested end value itself, not an interpolation
    // that lands close to it.
    EXPECT_EQ(sprite.GetColor().a, 0.1f);
}

TEST_F(TweenTest, ATweenWithNoEaseNamedUsesTheDefaultOutQuad) {
    Tweens::Move(T(), {10, 0, 0}, 1);
    Run(0.5f);
    // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 0.75 of the distance, 7.5.
    EXPECT_NEAR(T().Position().x, 7.5f, 1e-3f);
    Run(0.2f);
    // At 0.7 the curve gives 1 - 0.3^2 = 0.91. The first check follows whatever DefaultEase names;
    // the literal 9.1 after it fails if that default changes.
    EXPECT_NEAR(T().Position().x, 10 * EaseValue(DefaultEase, 0.7f), 1e-3f);
    EXPECT_NEAR(T().Position().x, 9.1f, 1e-3f);
}

TEST_F(TweenTest, FromWritesTheGivenValueAtOnceAndRunsToTheCurrentOne) {
    T().SetLocalScale({1, 1, 1});
    swatch.color = {1, 0, 0, 1};
    // From swaps the ends: 1.7 becomes the start and the scale of 1 set above becomes the end.
    // InOutSine is 0.5 at its middle, so the half-way value is 1.35.
    Tweens::Scale(T(), glm::vec3(1.7f), 1).SetEase(Ease::InOutSine).From();
    Tweens::Fade(swatch, 0.5f, 1).SetEase(Ease::Linear).From();
    // Before any frame has run.
    EXPECT_FLOAT_EQ(T().LocalScale().x, 1.7f);
    // Fading from 0.5 back to the alpha of 1 set above, which gives 0.75 halfway.
    EXPECT_FLOAT_EQ(swatch.color.a, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(T().LocalScale().y, 1.35f, 1e-3f);
    EXPECT_NEAR(swatch.color.a, 0.75f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(T().LocalScale().z, 1.0f, 1e-4f);
    EXPECT_NEAR(swatch.color.a, 1.0f, 1e-4f);
    EXPECT_EQ(swatch.color.r, 1.0f);
}

TEST_F(TweenTest, TheStartValueIsTakenWhenTheTweenIsCreated) {
    T().SetPosition({0, 0, 0});
    Tweens::Move(T(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    // The tween already holds 0 as its start, so this write lasts only until the next frame.
    // Halfway it reads 5; a start taken on the first frame would give 4 + 3 = 7.
    T().SetPosition({4, 0, 0});
    Run(0.5f);
    EXPECT_NEAR(T().Position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, OverlappingTweensOnOneTargetBothRunAndTheLaterWritesLast) {
    int completions = 0;
    Tweens::Scale(T(), glm::vec3(2), 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5f);
    // Takes 1.5 as its start, since the first tween is halfway from 1 to 2. Starting it does not
    // stop the first.
    Tweens::Scale(T(), glm::vec3(0), 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5f);
    // The first ended at 2 this frame, then the second wrote its half-way value from 1.5.
    EXPECT_EQ(completions, 1);
    // Halfway from 1.5 to 0. If the first tween wrote last, this would read 2.
    EXPECT_NEAR(T().LocalScale().x, 0.75f, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(completions, 2);
    EXPECT_NEAR(T().LocalScale().x, 0.0f, 1e-4f);
}

struct LoopCase {
    const char* name;
    // Counts whole passes, the first included: 3 loops of one second finish at 3 s.
    int loops;
    LoopType type;
    Ease ease;
    // Expected values at 0.5 s, 1.0 s and so on; rows with an end carry one more sample to show
    // that the value then holds.
    std::vector<float> everyHalfSecond;
    // Zero-based index into the samples: 5 stands for the sixth sample, at 3.0 s.
    int completedAtSample;  // -1: never
};

TEST_F(TweenTest, LoopsRestartAlternateOrAccumulate) {
    // OutCirc halfway is about 0.87, far enough from 0.5 that a way back eased afresh instead of
    // reversed would miss the third sample.
    const float a = EaseValue(Ease::OutCirc, 0.5f);
    // A sample on a cycle boundary belongs to the next cycle: Restart reads 1.0 at 1 s and 2 s,
    // and 2.0 only at the very end. Two Yoyo loops end back on the start value. Incremental adds
    // the whole distance per cycle, so three cycles go from 1 to 4.
    const LoopCase cases[] = {
        {"restart",
         3,
         LoopType::Restart,
         Ease::Linear,
         {1.5f, 1.0f, 1.5f, 1.0f, 1.5f, 2.0f, 2.0f},
         5},
        {"yoyo", 2, LoopType::Yoyo, Ease::Linear, {1.5f, 2.0f, 1.5f, 1.0f, 1.0f}, 3},
        {"yoyo forever",
         InfiniteLoops,
         LoopType::Yoyo,
         Ease::Linear,
         {1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f},
         -1},
        // The way back plays the way out in reverse, ease included.
        {"yoyo eased",
         InfiniteLoops,
         LoopType::Yoyo,
         Ease::OutCirc,
         {1 + a, 2.0f, 1 + a, 1.0f},
         -1},
        {"incremental",
         3,
         LoopType::Incremental,
         Ease::Linear,
         {1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.0f},
         5},
        {"incremental forever",
         InfiniteLoops,
         LoopType::Incremental,
         Ease::Linear,
         {1.5f, 2.0f, 2.5f, 3.0f, 3.5f},
         -1},
    };
    for (const auto& c : cases) {
        float value = 0.0f;
        int completions = 0;
        Tween t = Tweens::Float(1, 2, 1, [&](float v) { value = v; })
                      .SetEase(c.ease)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        for (size_t i = 0; i < c.everyHalfSecond.size(); ++i) {
            Run(0.5f);
            EXPECT_NEAR(value, c.everyHalfSecond[i], 1e-3f) << c.name << " sample " << i;
            // A negative index leaves this false for all samples, so endless rows expect no
            // completion and a handle that stays active.
            const bool done =
                c.completedAtSample >= 0 && static_cast<int>(i) >= c.completedAtSample;
            EXPECT_EQ(completions, done ? 1 : 0) << c.name << " sample " << i;
            EXPECT_EQ(t.IsActive(), !done) << c.name << " sample " << i;
        }
        // Endless tweens would otherwise keep writing to value and completions after this pass of
        // the loop has ended their lifetime. For rows that already finished, the handle is stale
        // and this does nothing.
        t.Kill();
    }
}

TEST_F(TweenTest, AnEndlessIncrementalSpinTurnsOnceEveryPeriodForever) {
    Tweens::Rotate(T(), {0, 0, 360}, 1, RotateMode::Beyond360)
        .SetEase(Ease::Linear)
        .SetLoops(InfiniteLoops, LoopType::Incremental);
    // One turn a second in steps of 0.25 s is 90 degrees a step. Binary floats hold 0.25 exactly,
    // so the step itself brings no rounding error.
    const float quarters[] = {90, 180, 270, 0};
    auto checkPeriod = [&](int period) {
        for (float expected : quarters) {
            runner.StepFrame(0.25f);
            // A failed ASSERT returns from the lambda only, so the loop outside goes on to the
            // next period.
            ASSERT_NEAR(AngleDiff(T().LocalEulerAngles().z, expected), 0.0f, 0.01f)
                << "period " << period;
        }
    };
    for (int period = 0; period < 20; ++period) checkPeriod(period);
    // Many turns later the angle is as exact as at the start.
    for (int i = 0; i < 40000; ++i) runner.StepFrame(0.25f);
    checkPeriod(10020);
    // An eighth of a second off the quarter marks, so a turn that merely sticks to right angles
    // would not pass.
    runner.StepFrame(0.125f);
    EXPECT_NEAR(AngleDiff(T().LocalEulerAngles().z, 45.0f), 0.0f, 0.01f);
}

TEST_F(TweenTest, IncrementalShortestTurnsKeepTurningTheSameWay) {
    T().SetLocalEulerAngles({0, 0, 30});
    int completions = 0;
    Tweens::Rotate(T(), {0, 0, 120}, 1)
        .SetEase(Ease::Linear)
        .SetLoops(5, LoopType::Incremental)
        .OnComplete([&] { ++completions; });
    // 90 degrees a cycle: 30, 120, 210, 300, 30, 120.
    const float halfway[] = {75, 165, 255, 345, 75};
    for (float expected : halfway) {
        Run(0.5f);
        EXPECT_NEAR(AngleDiff(T().LocalEulerAngles().z, expected), 0.0f, 0.01f);
        // Moves on to the end of the cycle, so that the next sample again falls in the middle of
        // one.
        Run(0.5f);
    }
    // Five cycles of 90 degrees from 30 make 480, the same as 120.
    EXPECT_NEAR(AngleDiff(T().LocalEulerAngles().z, 120), 0.0f, 0.01f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletingAndStaleHandlesDoNothing) {
    int completions = 0;
    Tween t =
        Tweens::Move(T(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5f);
    t.Kill();
    // The handle reports the kill at once, before another frame runs.
    EXPECT_FALSE(t.IsActive());
    Run(1.0f);
    EXPECT_NEAR(T().Position().x, 5.0f, 1e-3f);
    EXPECT_EQ(completions, 0);

    // More calls than the pool has slots, so the freed slot is certainly reused; the old
    // handle must not reach the tween that took it.
    std::vector<Tween> calls;
    for (int i = 0; i < 2000; ++i) calls.push_back(Tweens::Delay(0.5f, [] {}));
    // Starts from x = 5, where the killed tween left the object, and so has to travel the other
    // way to reach 0.
    Tween fresh = Tweens::Move(T(), {0, 0, 0}, 1).SetEase(Ease::Linear);
    t.Kill();
    t.Pause();
    // The chain must be callable on a dead handle. Adding 100 rather than 1 makes a callback that
    // reached a reused slot stand out in the count.
    t.SetEase(Ease::InCirc).SetLoops(5, LoopType::Yoyo).OnComplete([&] { completions += 100; });
    EXPECT_TRUE(fresh.IsPlaying());
    for (const Tween& call : calls) ASSERT_TRUE(call.IsPlaying());
    Run(1.0f);
    EXPECT_NEAR(T().Position().x, 0.0f, 1e-3f);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(completions, 0);
    // Handles that never named a tween.
    Tween none;
    none.Kill();
    // Each call on an empty handle returns a handle that can be chained further and is still
    // inactive.
    EXPECT_FALSE(none.Pause().Play().IsActive());
}

// A start writes its slot's line field by field: nothing of the slot's last tween (its ease,
// loops, direction, pause, clocks, callbacks) may carry over.
TEST_F(TweenTest, AStartedTweenKeepsNothingOfTheTweenItsSlotHeldBefore) {
    int oldCalls = 0;
    std::vector<Tween> used;
    // Sets each option away from its default, so that any field left over in a slot shows up in
    // one of the later checks.
    for (int i = 0; i < 300; ++i)
        used.push_back(Tweens::Float(5, 9, 0.2f, [](float) {})
                           .SetEase(Ease::InCirc)
                           .SetLoops(InfiniteLoops, LoopType::Yoyo)
                           .SetIgnoreTimeScale()
                           .SetRunWhilePaused()
                           .OnUpdate([&] { ++oldCalls; })
                           .OnComplete([&] { ++oldCalls; }));
    Run(0.3f);  // into a backward cycle
    // Pausing first leaves the pause mark in the slot when it is freed; a new tween that inherited
    // it would stand still.
    for (Tween& t : used) t.Pause().Kill();
    Run(Frame);  // the slots are free again
    // The update callbacks have been counting up to here. From now on any count means that an old
    // callback ran for a new tween.
    oldCalls = 0;

    // More plain tweens than the pool has slots now, so every used slot is taken again.
    constexpr int Count = 400;
    std::vector<float> values(Count, -1.0f);
    std::vector<int> completions(Count, 0);
    std::vector<Tween> plain;
    for (int i = 0; i < Count; ++i)
        plain.push_back(Tweens::Float(0, 1, 1, [&values, i](float v) {
                            values[i] = v;
                        }).OnComplete([&completions, i] { ++completions[i]; }));
    // Half speed tells the clocks apart: after 1 s a plain tween is at 0.5, while one that
    // inherited the real-time setting would already have finished.
    Time::SetTimeScale(0.5f);
    Run(1.0f);  // half the way in game time, with the default ease
    for (int i = 0; i < Count; ++i) {
        ASSERT_TRUE(plain[i].IsPlaying()) << i;
        ASSERT_FLOAT_EQ(values[i], EaseValue(DefaultEase, 0.5f)) << i;
    }
    // A tween that inherited the run-while-paused setting would move on during this half second.
    Time::SetPaused(true);
    Run(0.5f);
    for (int i = 0; i < Count; ++i) ASSERT_FLOAT_EQ(values[i], EaseValue(DefaultEase, 0.5f)) << i;
    Time::SetPaused(false);
    // Gives 1 s of game time at half speed, more than the 0.5 s still to go, and long enough for a
    // repeated completion to show.
    Run(2.0f);
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(values[i], 1.0f) << i;
        ASSERT_EQ(completions[i], 1) << i;
        ASSERT_FALSE(plain[i].IsActive()) << i;
    }
    EXPECT_EQ(oldCalls, 0);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
    int completions = 0;
    Tween t = Tweens::Fill(swatch, 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5f);
    t.Pause();
    // Longer than the rest of the tween, so time counted during the pause would have finished it.
    Run(2.0f);
    EXPECT_NEAR(swatch.fill, 0.5f, 1e-3f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Exactly the half second that was left, which shows that the paused time was not added.
    Run(0.5f);
    EXPECT_NEAR(swatch.fill, 0.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllKillsOnlyThatTargetsTweens) {
    GameObject& other = E().CreateObject("Other");
    Swatch& otherSwatch = other.AddComponent<Swatch>();
    int completions = 0;
    auto count = [&] { ++completions; };
    float owned = 0, free = 0;
    Tweens::Move(T(), {10, 0, 0}, 1).OnComplete(count);
    Tweens::Scale(T(), {2, 2, 2}, 1).OnComplete(count);
    Tweens::Fade(swatch, 0, 1).OnComplete(count);
    // The last argument makes the swatch the owner of a float that otherwise has no target, so
    // KillAll on the swatch reaches it.
    Tweens::Float(
        0, 1, 1, [&](float v) { owned = v; }, &swatch)
        .OnComplete(count);
    Tweens::Float(0, 1, 1, [&](float v) { free = v; }).OnComplete(count);
    Tweens::Move(other.GetTransform(), {5, 0, 0}, 1).OnComplete(count);
    Tweens::Fade(otherSwatch, 0, 1).OnComplete(count);
    Run(0.5f);
    const glm::vec3 position = T().Position();
    // The transform's two tweens; the component's fade and the float it owns; then nothing.
    EXPECT_EQ(Tweens::KillAll(T()), 2);
    EXPECT_EQ(Tweens::KillAll(swatch), 2);
    EXPECT_EQ(Tweens::KillAll(swatch), 0);
    EXPECT_EQ(Tweens::KillAll(object), 0);
    const float alpha = swatch.color.a, ownedAtKill = owned;
    Run(1.0f);
    // Compared without tolerance, here and in the next two checks, because a killed tween must not
    // write again at all.
    EXPECT_EQ(T().Position(), position);
    EXPECT_EQ(swatch.color.a, alpha);
    EXPECT_EQ(owned, ownedAtKill);
    // Seven tweens were started and four killed. The three left are the free float and the other
    // object's move and fade.
    EXPECT_EQ(completions, 3);
    EXPECT_FLOAT_EQ(free, 1.0f);
    EXPECT_NEAR(other.GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(otherSwatch.color.a, 0.0f, 1e-4f);
}

// A target's tweens end in any order, then one more starts, then the target's tweens are
// killed: each running one is killed once and none is left running.
TEST_F(TweenTest, KillAllStopsEveryTweenLeftWhicheverOfTheTargetsTweensEndedFirst) {
    // Covers all seven ways in which one or more of three tweens can end early: the first, middle
    // or last alone, each pair, and all three.
    const std::vector<std::vector<float>> durations = {
        {0.2f, 1, 1},    {1, 0.2f, 1},    {1, 1, 0.2f},       {0.2f, 0.2f, 1},
        {1, 0.2f, 0.2f}, {0.2f, 1, 0.2f}, {0.2f, 0.2f, 0.2f},
    };
    for (const std::vector<float>& set : durations) {
        // One place more than the set has, for the tween started after the short ones ended.
        std::vector<float> values(set.size() + 1, 0.0f);
        int left = 1;  // the one started after the ends
        for (size_t i = 0; i < set.size(); ++i) {
            Tweens::Float(
                0, 1, set[i], [&values, i](float v) { values[i] = v; }, &swatch);
            // Half a second separates the short durations from the long ones. For {0.2, 1, 1} two
            // are still running, so with the late one KillAll must report 3.
            if (set[i] > 0.5f) ++left;
        }
        // Past the 0.2 s tweens and well before the 1 s ones end.
        Run(0.3f);
        Tweens::Float(
            0, 1, 1, [&values, last = set.size()](float v) { values[last] = v; }, &swatch);
        // Lets the late tween write once, so it is killed as a running tween and not as one that
        // has yet to start.
        runner.Step();
        EXPECT_EQ(Tweens::KillAll(swatch), left) << set[0] << " " << set[1] << " " << set[2];
        const std::vector<float> atKill = values;
        Run(0.3f);
        EXPECT_EQ(values, atKill);
        // The setters refer to values, which goes away at the end of this pass, so nothing may be
        // left running by then.
        EXPECT_EQ(Active(), 0u);
    }
}

TEST_F(TweenTest, KillAllAmongManyTargetsLeavesTheOthersRunning) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        objects.push_back(&E().CreateObject("Many"));
        // Three equal moves on one transform, so a kill has to find several tweens of one target
        // among 900.
        for (int k = 0; k < 3; ++k)
            Tweens::Move(objects.back()->GetTransform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    }
    Run(0.5f);
    // The even half: 150 objects with 3 tweens each, which leaves 450 of 900.
    for (size_t i = 0; i < objects.size(); i += 2)
        ASSERT_EQ(Tweens::KillAll(objects[i]->GetTransform()), 3) << i;
    EXPECT_EQ(Active(), 450u);
    Run(0.5f);
    // Odd objects arrive at 1; even ones stay at the 0.5 they had when killed.
    for (size_t i = 0; i < objects.size(); ++i)
        ASSERT_NEAR(objects[i]->GetTransform().Position().x, i % 2 ? 1.0f : 0.5f, 1e-3f) << i;
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, ACompletionCanKillAndStartTweensOnItsOwnTarget) {
    // The damage sequence of a car: fade to 0.9, then the lights out and the body to 0.2.
    GameObject& lightsObject = E().CreateObject("Lights", &T());
    Swatch& lights = lightsObject.AddComponent<Swatch>();
    bool removed = false;
    Tweens::KillAll(swatch);
    Tweens::Fade(swatch, 0.9f, 0.3f).OnComplete([&] {
        // The tween whose completion is running no longer counts among its target's tweens, so
        // there is nothing to kill.
        EXPECT_EQ(Tweens::KillAll(swatch), 0);
        Tweens::Fade(lights, 0, 0.3f);
        Tweens::Fade(swatch, 0.2f, 0.3f).OnComplete([&] { removed = true; });
    });
    Run(0.3f);
    // The fade started inside the completion has not moved yet. Had it also run in this frame, a
    // third of its time under the default ease would have taken alpha down to about 0.51.
    EXPECT_NEAR(swatch.color.a, 0.9f, 1e-4f);
    EXPECT_FALSE(removed);
    Run(0.3f);
    EXPECT_NEAR(swatch.color.a, 0.2f, 1e-4f);
    EXPECT_NEAR(lights.color.a, 0.0f, 1e-4f);
    EXPECT_TRUE(removed);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrStartManyMore) {
    float value = 0;
    int updates = 0, completions = 0;
    Tween self;
    self = Tweens::Float(
               0, 1, 1, [&](float v) { value = v; }, &swatch)
               .SetEase(Ease::Linear)
               .OnUpdate([&] {
                   ++updates;
                   // The small allowance catches a sum of three 0.1 s steps that lands just under
                   // 0.3; without it the kill could slip to a fourth update.
                   if (value >= 0.3f - 1e-4f) Tweens::KillAll(swatch);
               })
               .OnComplete([&] { ++completions; });
    Run(1.0f);
    // The kill happens inside the third update, and no later frame calls the callback again.
    EXPECT_EQ(updates, 3);
    EXPECT_NEAR(value, 0.3f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.IsActive());

    // A completion that starts far more tweens than the pool holds, with captures to keep.
    std::vector<float> values(1000, 0.0f);
    auto keep = std::make_shared<int>(1);
    // The loop reads values and keep from the captures of the callback that is running, so these
    // must stay intact while the starts inside it make the pool grow.
    Tweens::Delay(0.1f, [&values, keep] {
        for (size_t i = 0; i < values.size(); ++i)
            Tweens::Float(0, 1, 0.2f, [&values, i, keep](float v) { values[i] = v; });
    });
    // Leaves the captures as the only owners of the shared number.
    keep.reset();
    // The call fires at 0.1 s and its tweens last 0.2 s, so all is over by 0.3 s.
    Run(0.4f);
    for (float v : values) ASSERT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(Active(), 0u);

    // A setter and an update callback that grow the pool while their own tween is written:
    // the tween carries on to its end, updates every frame and completes once.
    float last = 0;
    int writes = 0;
    updates = completions = 0;
    // Lasts six frames of 0.1 s, hence the six writes and six updates expected below.
    Tween growing = Tweens::Float(0, 1, 0.6f,
                                  [&](float v) {
                                      last = v;
                                      ++writes;
                                      for (int i = 0; i < 300; ++i) Tweens::Delay(5.0f, [] {});
                                  })
                        .SetEase(Ease::Linear)
                        .OnUpdate([&] {
                            ++updates;
                            for (int i = 0; i < 300; ++i) Tweens::Delay(5.0f, [] {});
                        })
                        .OnComplete([&] { ++completions; });
    Run(1.0f);
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_EQ(writes, 6);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(growing.IsActive());
    // Each of the six frames added 300 calls from the setter and 300 from the update callback.
    // They last 5 s, so all 3600 are still waiting.
    EXPECT_EQ(Active(), static_cast<size_t>(600 * updates));
}

TEST_F(TweenTest, TimeScaleSpeedsScaledTweensAndLeavesRealTimeOnesAlone) {
    Time::SetTimeScale(2.0f);
    bool scaledDone = false, realDone = false, realDelay = false, scaledDelay = false;
    Tweens::Move(T(), {1, 0, 0}, 1).OnComplete([&] { scaledDone = true; });
    Tweens::Fill(swatch, 0, 1).SetIgnoreTimeScale().OnComplete([&] { realDone = true; });
    // The flag after the callback makes the call count real time.
    Tweens::Delay(
        1, [&] { realDelay = true; }, true);
    Tweens::Delay(1, [&] { scaledDelay = true; });
    // At double speed this is 0.8 s of game time, just short of the scaled ones' end; the next
    // frame brings them to 1.0.
    Run(0.4f);
    EXPECT_FALSE(scaledDone);
    EXPECT_FALSE(scaledDelay);
    Run(0.1f);
    EXPECT_TRUE(scaledDone);
    EXPECT_TRUE(scaledDelay);
    EXPECT_FALSE(realDone);
    EXPECT_FALSE(realDelay);
    // Half of the real second has passed, so the fill has gone down from 1 by the eased half, to
    // 0.25.
    EXPECT_NEAR(swatch.fill, 1 - EaseValue(DefaultEase, 0.5f), 1e-3f);
    Run(0.4f);
    EXPECT_FALSE(realDelay);
    Run(0.1f);
    EXPECT_TRUE(realDone);
    EXPECT_TRUE(realDelay);

    // With the game stopped, only real time passes.
    Time::SetTimeScale(0.0f);
    // Both calls have the same length and differ only in their clock, and the 3 s run is six times
    // as long as they need.
    bool stoppedScaled = false, stoppedReal = false;
    Tweens::Delay(0.5f, [&] { stoppedScaled = true; });
    Tweens::Delay(
        0.5f, [&] { stoppedReal = true; }, true);
    Run(3.0f);
    EXPECT_FALSE(stoppedScaled);
    EXPECT_TRUE(stoppedReal);
}

// While game time is paused every tween and call waits, real-time ones too, and picks up
// where it stood; one set to run while paused goes on, at the time scale unless it ignores it.
TEST_F(TweenTest, APausedGameHoldsEveryTweenButThoseSetToRunWhilePaused) {
    Time::SetTimeScale(2.0f);
    float scaled = 0, real = 0, over = 0, overReal = 0;
    bool delayed = false, realDelayed = false;
    Tweens::Float(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Float(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetIgnoreTimeScale();
    // At double speed 0.9 s of game time passes in 0.45 s, so this call and the real-time one
    // below fall due at the same moment, between two frames.
    Tweens::Delay(0.9f, [&] { delayed = true; });
    Tweens::Delay(
        0.45f, [&] { realDelayed = true; }, true);
    Run(0.2f);
    EXPECT_NEAR(scaled, 0.4f, 1e-4f);
    EXPECT_NEAR(real, 0.2f, 1e-4f);

    Time::SetPaused(true);
    // Started during the pause: at double speed it covers 0.6 in 0.3 s, while the one on real time
    // covers 0.3.
    Tweens::Float(0, 1, 1, [&](float v) { over = v; }).SetEase(Ease::Linear).SetRunWhilePaused();
    Tweens::Float(0, 1, 1, [&](float v) { overReal = v; })
        .SetEase(Ease::Linear)
        .SetRunWhilePaused()
        .SetIgnoreTimeScale();
    Run(0.3f);
    EXPECT_NEAR(over, 0.6f, 1e-4f);
    EXPECT_NEAR(overReal, 0.3f, 1e-4f);
    // Long enough to have finished all the held tweens and calls if any of them still counted
    // time.
    Run(3.0f);
    EXPECT_NEAR(scaled, 0.4f, 1e-4f);
    EXPECT_NEAR(real, 0.2f, 1e-4f);
    EXPECT_FALSE(delayed);
    EXPECT_FALSE(realDelayed);

    Time::SetPaused(false);
    Run(0.1f);
    EXPECT_NEAR(scaled, 0.6f, 1e-4f);
    EXPECT_NEAR(real, 0.3f, 1e-4f);
    // Without the pause 0.4 s have now passed: 0.8 of 0.9 in game time and 0.4 of 0.45 in real
    // time. The next frame takes both over the mark.
    Run(0.1f);
    EXPECT_FALSE(delayed);
    EXPECT_FALSE(realDelayed);
    Run(0.1f);
    EXPECT_TRUE(delayed);
    EXPECT_TRUE(realDelayed);
}

TEST_F(TweenTest, ADestroyedTargetsTweensStopWithoutWritingOrCompleting) {
    GameObject& doomed = E().CreateObject("Doomed");
    Swatch& doomedSwatch = doomed.AddComponent<Swatch>();
    // A child of the doomed object, so the destruction has to reach tweens on its descendants too.
    GameObject& child = E().CreateObject("Child", &doomed.GetTransform());
    int completions = 0, writes = 0, fired = 0;
    auto count = [&] { ++completions; };
    Tweens::Move(doomed.GetTransform(), {10, 0, 0}, 1).OnComplete(count);
    Tweens::Scale(child.GetTransform(), {2, 2, 2}, 1).OnComplete(count);
    Tweens::Color(doomedSwatch, {0, 0, 0, 0}, 1).OnComplete(count);
    IColorTarget& seenAsTarget = doomedSwatch;  // its owner is found at run time
    Tweens::Fade(seenAsTarget, 0, 1).OnComplete(count);
    Tweens::Float(
        0, 1, 1, [&](float) { ++writes; }, &doomedSwatch)
        .OnComplete(count);
    // Owned by the object itself and not by a component, and due at 0.8 s, after the destruction.
    Tweens::Delay(
        0.8f, [&] { ++fired; }, false, &doomed);
    // The control: its target survives, so its completion is the single one expected at the end.
    Tweens::Move(T(), {1, 0, 0}, 1).OnComplete(count);
    Run(0.5f);
    E().Destroy(doomed);
    // Destruction happens at the end of the next frame; a tween started meanwhile stops too.
    Tweens::Fade(doomedSwatch, 0, 0.3f).OnComplete(count);
    runner.Step();
    // Taken after the frame that destroys the object, because the float may still write during
    // that frame.
    const int writesBefore = writes;
    Run(1.0f);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, CallsTiedToNoObjectEndWithTheirScene) {
    // A scene has to be loaded first, so that the later load has one to replace.
    runner.LoadScene("Empty");
    GameObject& kept = E().CreateObject("Kept");
    E().DontDestroyOnLoad(kept);
    int unowned = 0, owned = 0;
    // The two calls differ only in their owner: this one has none and ends with the scene, the
    // other is held by an object kept across the load.
    Tweens::Delay(
        0.5f, [&] { ++unowned; }, true);
    Tweens::Delay(
        0.5f, [&] { ++owned; }, true, &kept);
    Tweens::Move(kept.GetTransform(), {3, 0, 0}, 0.5f);
    E().Scenes().LoadScene("Empty");
    Run(1.0f);
    EXPECT_EQ(unowned, 0);
    EXPECT_EQ(owned, 1);
    EXPECT_NEAR(kept.GetTransform().Position().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationTweensAndCallsFinishOnTheNextFrame) {
    int fired = 0;
    Tweens::Delay(0, [&] { ++fired; });
    // With no duration an endless loop has no cycle to wait for; the tween must still end, on its
    // target value of 0.25, and not go on forever or swing back.
    Tweens::Fill(swatch, 0.25f, 0).SetLoops(InfiniteLoops, LoopType::Yoyo);
    // Even with no delay the callback does not run inside the call that schedules it.
    EXPECT_EQ(fired, 0);
    runner.Step();
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(swatch.fill, 0.25f);
    EXPECT_EQ(Active(), 0u);
}

// Game code that a frame's tweens run reads a rotation as every earlier tween of the frame
// left it, though a turn's write is put off while no one can read it. A transform turned by
// two turns, a reader of it started between them, and a twin turned by the first alone:
// the reader sees the same bits on both.
glm::vec4 Bits(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

struct Reader {
    std::function<glm::vec4()> seen;     // what it read in the latest frame
    std::function<void()> afterFrame{};  // run after each frame
};

struct ReaderCase {
    const char* name;
    // Starts the reading tween on the given transform. The test calls it once per transform, so
    // the state it makes must not be shared between calls.
    std::function<Reader(Transform& turned)> start;
};

class RotationReader : public Swatch {
public:
    // Must be set before the first colour write, which reads through it unconditionally.
    Transform* turned = nullptr;
    glm::vec4 seen{0.0f};
    // The fade calls this while the frame's tweens are being run, which makes it a place where
    // game code can see a turn that is not yet written.
    void SetColor(const Color& c) override {
        color = c;
        seen = Bits(turned->LocalRotation());
    }
};

// Reads the rotation as it is destroyed, unless it was moved from.
struct ReadOnDestroy {
    Transform* turned;
    std::shared_ptr<glm::vec4> seen;
    ReadOnDestroy(Transform* t, std::shared_ptr<glm::vec4> s) : turned(t), seen(std::move(s)) {}
    // Clears the source, so that of all the objects a capture is moved through only the last one
    // reads when destroyed.
    ReadOnDestroy(ReadOnDestroy&& other) noexcept
        : turned(std::exchange(other.turned, nullptr)), seen(std::move(other.seen)) {}
    // With a move constructor declared and no copy constructor, the type can be moved but not
    // copied.
    ReadOnDestroy& operator=(ReadOnDestroy&&) = delete;
    ~ReadOnDestroy() {
        if (turned) *seen = Bits(turned->LocalRotation());
    }
    // The call itself does nothing; the read under test comes from the destructor.
    void operator()() const {}
};

TEST_F(TweenTest, CodeRunByTheFramesTweensSeesTheTurnsBeforeItWritten) {
    // Keeps a share of the value, so it can still be read after the starting lambda has returned
    // and after the tween has dropped its captures.
    const auto shared = [](const std::shared_ptr<glm::vec4>& seen) {
        return [seen] { return *seen; };
    };
    const std::vector<ReaderCase> cases = {
        {"a float's setter",
         [&](Transform& turned) {
             auto seen = std::make_shared<glm::vec4>(0.0f);
             Tweens::Float(0, 1, 1,
                           [&turned, seen](float) { *seen = Bits(turned.LocalRotation()); });
             return Reader{shared(seen)};
         }},
        {"an update callback",
         [&](Transform& turned) {
             auto seen = std::make_shared<glm::vec4>(0.0f);
             Tweens::Delay(1, [] {}).OnUpdate(
                 [&turned, seen] { *seen = Bits(turned.LocalRotation()); });
             return Reader{shared(seen)};
         }},
        {"a completion",
         [&](Transform& turned) {
             auto seen = std::make_shared<glm::vec4>(0.0f);
             // Falls due on the third frame after the start, so the four frames compared below
             // include it.
             Tweens::Delay(0.25f, [&turned, seen] { *seen = Bits(turned.LocalRotation()); });
             return Reader{shared(seen)};
         }},
        {"a colour target",
         [this](Transform& turned) {
             auto& reader = E().CreateObject("Reader").AddComponent<RotationReader>();
             reader.turned = &turned;
             Tweens::Fade(reader, 0, 1);
             return Reader{[&reader] { return reader.seen; }};
         }},
        {"the captures of a call killed between frames",
         [&](Transform& turned) {
             auto seen = std::make_shared<glm::vec4>(0.0f);
             Tween call = Tweens::Delay(1, ReadOnDestroy(&turned, seen));
             // Ends the call after the first frame, which destroys the captures outside the tween
             // run. The later kills go through a stale handle and do nothing.
             return Reader{shared(seen), [call]() mutable { call.Kill(); }};
         }},
        {"a child's world position",
         [this](Transform& turned) {
             Transform& child = E().CreateObject("Child", &turned).GetTransform();
             child.SetLocalPosition({1, 0, 0});
             // Moves in world space, so writing the child's local position needs the parent's
             // current rotation. The local position returned below then shows which rotation was
             // used.
             Tweens::Move(child, {0, 2, 0}, 1);
             return Reader{[&child] { return glm::vec4(child.LocalPosition(), 0); }};
         }},
    };
    for (const ReaderCase& c : cases) {
        Transform& both = E().CreateObject("TwoTurns").GetTransform();
        Transform& twin = E().CreateObject("OneTurn").GetTransform();
        for (Transform* t : {&both, &twin}) Tweens::Rotate(*t, {0, 0, 80}, 1);
        runner.Step(2);  // the first turn has written
        // The order of starts matters: on the first transform the reader must sit between the two
        // turns, so it runs after the first has been applied and before the second.
        const Reader ofBoth = c.start(both);
        Tweens::Rotate(both, {0, 0, -60}, 1);
        const Reader ofTwin = c.start(twin);
        for (int frame = 0; frame < 4; ++frame) {
            runner.Step();
            // The second turn wrote last in the previous frame. If the first turn's write were
            // still held back, the reader on the twice-turned transform would see that old
            // rotation and differ from the twin.
            EXPECT_EQ(ofBoth.seen(), ofTwin.seen()) << c.name << ", frame " << frame;
            for (const Reader* r : {&ofBoth, &ofTwin})
                if (r->afterFrame) r->afterFrame();
        }
        // Guards against an empty pass: two readers that did not run would agree on zero.
        EXPECT_NE(ofTwin.seen(), glm::vec4(0.0f)) << c.name << " read nothing";
        // Shows that the second turn did act, without which the two readers would agree whatever
        // the order of writes.
        EXPECT_NE(Bits(both.LocalRotation()), Bits(twin.LocalRotation())) << c.name;
        // Stops the turns before the next case; the objects themselves stay.
        Tweens::KillAll(both);
        Tweens::KillAll(twin);
    }
}
}  // namespace
