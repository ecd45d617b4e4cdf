/*
 * Checks the observable values the game binds to and the number texts they rely on. The first
 * tests assign values directly and watch the listeners and the text forms; the next one reads the
 * same three kinds from a stored template through a component. The last covers NumberText alone,
 * both ways, with the limits of each number type and the texts it must refuse.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "game/util/binding_value.h"
#include "game/util/number_text.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

TEST(BindingValue, EveryAssignmentNotifiesWithTheStoredValue) {
    BindingInt score;
    score = 3;  // nobody listens: only stored
    EXPECT_EQ(score.Value(), 3);
    std::vector<int> heard;
    // Reading the score inside the listener proves that the value is stored before anyone is told:
    // 5 * 10 + 5 gives 55, while an old 3 would give 53.
    score.ValueChanged.Add([&](const int& v) { heard.push_back(v * 10 + score.Value()); });
    score.ValueChanged.Add([&](const int& v) { heard.push_back(-v); });
    score = 5;
    // Assigning an equal value notifies again, hence the second pair of 55 and -5. Within a pair
    // the listeners run in the order they were added.
    score.SetValue(5);
    EXPECT_EQ(heard, (std::vector<int>{55, -5, 55, -5}));
    const int plain = score;
    EXPECT_EQ(plain, 5);
    EXPECT_EQ(score.ToString(), "5");
}

TEST(BindingValue, TextsOfTheThreeForms) {
    BindingFloat speed;
    BindingString title;
    EXPECT_EQ(speed.ToString(), "0");
    EXPECT_EQ(title.ToString(), "");  // never assigned: the empty text
    EXPECT_EQ(static_cast<const std::string&>(title), "");
    speed = 0.1f;
    title = "Sky";
    EXPECT_EQ(speed.ToString(), "0.1");
    EXPECT_EQ(title.ToString(), "Sky");
}

class ScoreBoard : public engine::Component {
public:
    BindingInt score;
    BindingFloat speed;
    BindingString title;
    void ReadFields(engine::FieldReader& r) {
        r.Field("score", score);
        r.Field("speed", speed);
        r.Field("title", title);
    }
};

TEST(BindingValue, IsStoredWithItsComponent) {
    platform::HeadlessOptions options;
    options.resourcesRoot = SKYLOCK_FIXTURES_DIR "/util";
    platform::HeadlessRunner runner(options);
    // The type is registered under its name before the template that uses it is loaded and
    // instantiated.
    runner.GetEngine().Types().Component<ScoreBoard>("ScoreBoard");
    const auto* board = runner.GetEngine().Resources().Load<engine::Template>("Templates/Board");
    ASSERT_NE(board, nullptr);
    auto* copy = runner.GetEngine().Instantiate(*board).GetComponent<ScoreBoard>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->score.Value(), 7);
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(copy->speed.Value(), 0.25f);
    EXPECT_EQ(copy->title.Value(), "Top");
}

TEST(NumberText, ShortestTextsReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{1.0f, "1"},
                          {0.5f, "0.5"},
                          {0.1f, "0.1"},
                          {-2.75f, "-2.75"},
                          {16777216.0f, "16777216"},
                          {1e20f, "1e+20"},
                          {3.4028235e38f, "3.4028235e+38"},
                          {1e-45f, "1e-45"},
                          {INFINITY, "Infinity"},
                          {-INFINITY, "-Infinity"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::FormatFloat(c.value), c.text);
        EXPECT_EQ(NumberText::ParseFloat(c.text), c.value) << c.text;
    }
    // NaN is unequal even to itself, so it cannot sit in the table above.
    EXPECT_TRUE(std::isnan(*NumberText::ParseFloat(NumberText::FormatFloat(NAN))));
    EXPECT_EQ(NumberText::FormatDouble(0.1), "0.1");
    // Too large for a float becomes infinity, whereas an integer one past the limit, as below,
    // gives no value.
    EXPECT_EQ(NumberText::ParseFloat("1e39"), INFINITY);
    EXPECT_EQ(NumberText::ParseInteger("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(NumberText::ParseInteger("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(NumberText::ParseInteger("9223372036854775808"), std::nullopt);
    for (const char* bad : {"", " ", "-", "1 2", "1.", "0x1"})
        EXPECT_EQ(NumberText::ParseInteger(bad), std::nullopt) << bad;
    // The short spellings of NaN and infinity are refused here; the float table above uses
    // "Infinity".
    for (const char* bad : {"", ".", "1e", "--1", "1,5", "nan", "inf"})
        EXPECT_EQ(NumberText::ParseDouble(bad), std::nullopt) << bad;
}

}  // namespace
