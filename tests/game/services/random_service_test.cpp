/*
 * Tests the random service: how it treats degenerate ranges, which bounds a draw can reach, the
 * order in which compound draws use up random numbers, the shape of directions and circle points,
 * and lists without repeats. The service draws from the shared engine::Random generator, so
 * seeding that generator decides what the service returns. Two tests use this by seeding twice
 * with one number and comparing both runs. The others draw many times and check limits that must
 * hold for each result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/random/random.h"
#include "game/services/random_service.h"

using namespace game;

namespace {

class RandomServiceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each body starts from the same seed and a
    // failure repeats with the same numbers.
    RandomServiceTest() { engine::Random::Seed(1234); }
    RandomService random;
};

TEST_F(RandomServiceTest, DegenerateRangesGiveTheirOneValue) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(random.GetValue(3, 3), 3);
        // The whole-number maximum is exclusive, so 0..1 holds the single value 0, just as -7..-6
        // holds only -7.
        EXPECT_EQ(random.GetValue(0, 1), 0);
        EXPECT_EQ(random.GetValue(MinMaxInt(-7, -6)), -7);
        EXPECT_EQ(random.GetValue(5, 2), 5);  // minimum above maximum: the minimum
        EXPECT_EQ(random.GetValue(MinMaxFloat(2, 2)), 2.0f);
        EXPECT_EQ(random.GetValue(Borders({0, 0}, {0, 0})), glm::vec2(0, 0));
        const float reversed = random.GetValue(5.0f, 2.0f);  // drawn between the two
        EXPECT_GE(reversed, 2.0f);
        EXPECT_LE(reversed, 5.0f);
    }
}

TEST_F(RandomServiceTest, IntegerDrawsNeverGiveTheMaximumAndReachEveryOtherValue) {
    std::set<int> seen;
    // With five possible values, 2000 draws make it practically impossible to miss one by chance,
    // so the exact set can be compared afterwards.
    for (int i = 0; i < 2000; ++i) {
        const int v = random.GetValue(MinMaxInt(-2, 3));
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
        const float f = random.GetValue(MinMaxFloat(-1.5f, 0.5f));
        EXPECT_GE(f, -1.5f);
        // Unlike the whole-number check above, the float check lets the maximum itself through.
        EXPECT_LE(f, 0.5f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(RandomServiceTest, CompoundDrawsTakeTheirAxesInOrder) {
    const MinMaxFloat x(0, 1), y(10, 11), z(20, 21);
    engine::Random::Seed(99);
    const glm::vec3 offset = random.GetOffsetFor3Axis(x, y, z);
    const glm::vec2 point = random.GetValue(Borders(x, y));
    engine::Random::Seed(99);
    // A braced list evaluates its items from left to right, which fixes the draws as x, y, z for
    // the offset and then x, y for the point. Passing the calls as function arguments would leave
    // their order open.
    const float expected[] = {
        engine::Random::Range(0.0f, 1.0f), engine::Random::Range(10.0f, 11.0f),
        engine::Random::Range(20.0f, 21.0f), engine::Random::Range(0.0f, 1.0f),
        engine::Random::Range(10.0f, 11.0f)};
    EXPECT_EQ(offset, glm::vec3(expected[0], expected[1], expected[2]));
    EXPECT_EQ(point, glm::vec2(expected[3], expected[4]));
    // With one range given, it serves for the three axes, and 4..4 leaves 4 as the only result.
    const glm::vec3 same = random.GetOffsetFor3Axis(MinMaxFloat(4, 4));
    EXPECT_EQ(same, glm::vec3(4, 4, 4));
}

TEST_F(RandomServiceTest, DirectionsAreFlatUnitVectorsAndCirclePointsStayInside) {
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 d = random.GetRandomDirection();
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
        const glm::vec2 p = random.GetRandomPointInsideCircle(3.0f);
        // The small allowance covers rounding in the length of a point drawn right at the rim.
        EXPECT_LE(glm::length(p), 3.0f + 1e-5f);
    }
}

TEST_F(RandomServiceTest, DifferentValuesAreDistinctAndAlwaysEnd) {
    struct Case {
        int amount;
        int min, max;
        std::vector<int> all;  // the values expected, in any order (empty: only checked for range)
        size_t size;
    };
    const Case cases[] = {
        {0, 0, 3, {}, 0},        {-4, 0, 3, {}, 0},
        {3, 0, 3, {0, 1, 2}, 3},  // exactly the range: a permutation
        {5, 0, 3, {0, 1, 2}, 3},  // more than the range holds: all of it
        {2, 4, 4, {4}, 1},        // an empty range draws its minimum only
        {4, 10, 20, {}, 4},      {3, -1, 1, {-1, 0}, 2},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            std::vector<int32_t> values =
                random.GetDifferentValues(c.amount, MinMaxInt(c.min, c.max));
            ASSERT_EQ(values.size(), c.size) << c.amount << " of " << c.min << ".." << c.max;
            // A set drops repeats, so equal sizes prove that the values differ.
            EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), values.size());
            for (int v : values) {
                EXPECT_GE(v, c.min);
                // For the empty range 4..4 the limit becomes max(4, 5) = 5, which lets the minimum
                // 4 through; for 0..3 it stays 3.
                EXPECT_LT(v, std::max(c.max, c.min + 1));
            }
            if (!c.all.empty()) {
                std::sort(values.begin(), values.end());
                EXPECT_EQ(std::vector<int>(values.begin(), values.end()), c.all);
            }
        }
    }
    // No draw is made for an empty request.
    engine::Random::Seed(5);
    random.GetDifferentValues(0, MinMaxInt(0, 100));
    // If the empty request had used up a number, this would be the second one after seed 5 and
    // would differ from the first one drawn below.
    const uint32_t next = engine::Random::Next();
    engine::Random::Seed(5);
    EXPECT_EQ(engine::Random::Next(), next);
}

}  // namespace
