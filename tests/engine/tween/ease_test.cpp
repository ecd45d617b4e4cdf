/*
 * Checks three building blocks of the tweens on their own, without an engine. Easing curves are
 * compared with their formulas and walked from end to end. The inline callable is watched through
 * a shared pointer's count to see when it destroys its capture. The target index is driven with
 * random operations alongside a standard map, which serves as the truth after each change. The
 * random seeds are fixed, so a failure comes back at the same step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"
#include "engine/tween/target_index.h"

using namespace engine;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The expected value is a double, so that its own rounding is negligible beside that of the float
// result.
struct EaseCase {
    Ease ease;
    float t;
    double expected;
};

TEST(Ease, MatchesClosedFormsAtKnownPoints) {
    // The circular curve at its middle is sqrt(1 - 0.5 * 0.5), which several cases share.
    const double s = std::sqrt(0.75);
    // The out forms mirror the in forms: OutQuad at 0.3 is 1 - 0.7 * 0.7 = 0.51. The in-out forms
    // squeeze both into half the range: InOutQuad at 0.25 is half of InQuad at 0.5, so 0.125.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InSine, 0.5f, 1 - std::cos(Pi / 4)},
        {Ease::InSine, 0.2f, 1 - std::cos(0.2 * Pi / 2)},
        {Ease::OutSine, 0.5f, std::sin(Pi / 4)},
        {Ease::OutSine, 0.2f, std::sin(0.2 * Pi / 2)},
        {Ease::InOutSine, 0.5f, 0.5},
        {Ease::InOutSine, 0.25f, (1 - std::cos(Pi / 4)) / 2},
        {Ease::InOutSine, 0.75f, (1 - std::cos(0.75 * Pi)) / 2},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::InQuad, 0.3f, 0.09},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::OutQuad, 0.3f, 0.51},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InOutQuad, 0.5f, 0.5},
        {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InOutCubic, 0.75f, 0.9375},
        {Ease::InCirc, 0.5f, 1 - s},
        {Ease::InCirc, 0.6f, 1 - std::sqrt(1 - 0.36)},
        {Ease::OutCirc, 0.5f, s},
        {Ease::OutCirc, 0.25f, std::sqrt(1 - 0.5625)},
        {Ease::InOutCirc, 0.25f, (1 - s) / 2},
        {Ease::InOutCirc, 0.5f, 0.5},
        {Ease::InOutCirc, 0.75f, (1 + s) / 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5)
            << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, EveryEaseRunsFromZeroToOneWithoutTurningBack) {
    // Walks the enum by value, so it relies on Linear being the first ease and InOutCirc the last,
    // with no gaps. An ease added after InOutCirc would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutCirc); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << e;
        // Outside 0..1 the progress is held at its ends.
        EXPECT_NEAR(EaseValue(ease, -0.5f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(ease, 1.5f), 1.0f, 1e-6f) << e;
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(ease, i / 1000.0f);
            // The small allowance is for float rounding. A curve that overshoots and comes back
            // would fail here.
            ASSERT_GE(v, previous - 1e-6f) << e << " at " << i;
            previous = v;
        }
    }
}

TEST(InlineFunction, HoldsMoveOnlyCapturesAndDestroysThemExactlyOnce) {
    auto counter = std::make_shared<int>(0);
    {
        // The unique_ptr makes the lambda move-only, which std::function would not accept. The
        // captured counter adds one to the use count for as long as the lambda lives.
        InlineFunction<int(int)> f = [p = std::make_unique<int>(40), counter](int x) {
            return *p + x;
        };
        EXPECT_EQ(counter.use_count(), 2);
        InlineFunction<int(int)> g = std::move(f);
        EXPECT_FALSE(f);
        ASSERT_TRUE(g);
        EXPECT_EQ(g(2), 42);
        // Still two: the move left no second copy of the capture behind in f.
        EXPECT_EQ(counter.use_count(), 2);
        // Assigning null destroys the capture at once and not at the end of the scope, and the
        // callable can be filled again afterwards.
        g = nullptr;
        EXPECT_EQ(counter.use_count(), 1);
        g = [counter](int x) { return x; };
        EXPECT_EQ(counter.use_count(), 2);
    }
    EXPECT_EQ(counter.use_count(), 1);
    // An empty std::function or function pointer gives an empty callable, not one that throws.
    EXPECT_FALSE((InlineFunction<void()>(std::function<void()>())));
    void (*none)() = nullptr;
    EXPECT_FALSE(InlineFunction<void()>(none));
}

TEST(TargetIndex, AgreesWithAMapThroughGrowthAndCollidingRemovals) {
    // Starting at 4 with up to 600 targets forces the table to grow while entries are in it.
    TargetIndex index(4);
    std::unordered_map<const void*, uint32_t> reference;
    // The values are never read. The vector must not be resized, as the addresses of its elements
    // are the keys.
    std::vector<long long> keys(600);  // distinct addresses to use as targets
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        const void* key = &keys[rng() % keys.size()];
        const uint32_t head = rng() % 1000;
        // Four of six outcomes write and two remove, so about 400 of the 600 keys are present once
        // the run has settled, enough for removals to hit crowded stretches.
        switch (rng() % 6) {
            case 0:
                // Setting the head to None counts as removal, so the map erases its entry to keep
                // the counts equal.
                index.SetHead(key, TargetIndex::None);
                reference.erase(key);
                break;
            case 1: {
                auto it = reference.find(key);
                ASSERT_EQ(index.Take(key).head,
                          it == reference.end() ? TargetIndex::None : it->second)
                    << step;
                reference.erase(key);
                break;
            }
            case 2:
            case 3:
                index.HeadSlot(key) = head;
                reference[key] = head;
                break;
            default:
                index.SetHead(key, head);
                reference[key] = head;
                break;
        }
        // Comparing all the keys is slow, so it is done now and then. It finds entries that a
        // removal or a growth made unreachable, even if their own key was not touched.
        if (step % 97 == 0) {
            ASSERT_EQ(index.Count(), reference.size()) << step;
            for (auto& k : keys) {
                auto it = reference.find(&k);
                ASSERT_EQ(index.Head(&k), it == reference.end() ? TargetIndex::None : it->second)
                    << step;
            }
        }
    }
    // A null target was never added, and looking it up or taking it must give None.
    EXPECT_EQ(index.Head(nullptr), TargetIndex::None);
    EXPECT_EQ(index.Take(nullptr).head, TargetIndex::None);
}

// A tween keeps where its target's entry was as a hint; entries move as the table grows and
// clears out, so a hint may name another target's entry, an empty one or none at all. Every
// step checks the target it touched and one other.
TEST(TargetIndex, HintedLookUpsAgreeWithAMapWhateverTheHintNames) {
    TargetIndex index(4);
    std::unordered_map<const void*, uint32_t> reference;
    auto expected = [&reference](const void* key) {
        auto it = reference.find(key);
        return it == reference.end() ? TargetIndex::None : it->second;
    };
    std::unordered_map<const void*, uint32_t> hints;  // each key's, as its tweens keep it
    std::vector<long long> keys(600);
    std::mt19937 rng(11);
    for (int step = 0; step < 20000; ++step) {
        const void* key = &keys[rng() % keys.size()];
        const uint32_t head = rng() % 1000;
        // A key's first hint is None; later steps get the one stored for it, however much the
        // table has changed since.
        uint32_t& hint = hints.try_emplace(key, TargetIndex::None).first->second;
        // One step in five puts a random slot number from 0 to 2047 in its place, so the index
        // must check what the hint names before using it.
        if (rng() % 5 == 0) hint = rng() % 2048;  // stale, or beyond the table
        switch (rng() % 4) {
            case 0:
                index.SetHead(key, TargetIndex::None, hint);
                reference.erase(key);
                break;
            case 1:
                index.HeadSlot(key, hint) = head;
                reference[key] = head;
                break;
            case 2:
                index.SetHead(key, head, hint);
                reference[key] = head;
                break;
            default:
                // Take is given no hint and the stored one stays as it was, so the next hinted
                // call for this key may start from an outdated place.
                ASSERT_EQ(index.Take(key).head, expected(key)) << step;
                reference.erase(key);
                break;
        }
        // A second key is checked because a wrong hint could damage another target's entry while
        // the key in hand still looks right.
        const void* other = &keys[rng() % keys.size()];
        ASSERT_EQ(index.Head(key), expected(key)) << step;
        ASSERT_EQ(index.Head(other), expected(other)) << step;
    }
    EXPECT_EQ(index.Count(), reference.size());
}

}  // namespace
