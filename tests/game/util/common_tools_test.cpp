/*
 * Drives the CommonTools helpers inside a headless engine and compares their results with fixed
 * values. The tests share a fixture that gives them a scratch data folder and fresh saved state,
 * so the stored quit time starts out empty and does not leak into other tests. Helpers that depend
 * on input, scenes or frames follow one pattern: queue or request something, let the runner step,
 * then check. The text, enumeration and random helpers are called directly. The fixed-step timers
 * also need no stepping, because they read the engine's fixed delta time on each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <map>
#include <set>

#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/persistence/save_manager.h"
#include "game/services/entity_type.h"
#include "game/util/common_tools.h"
#include "platform/headless/headless_backends.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

// Points the process-wide data folder at a scratch folder for one test and puts the previous one
// back afterwards.
class CommonToolsTest : public ::testing::Test {
protected:
    // The runner is built in the initializer list, so it starts while the previous data folder is
    // still set. The saves are reset after the switch, so that nothing read from the old folder
    // carries over.
    CommonToolsTest() : runner(Options()) {
        _previousFolder = engine::DataFolder::Path();
        engine::DataFolder::Set(folder.Path());
        SaveManager::Reset();
    }
    ~CommonToolsTest() override {
        // This body runs before the members are destroyed, so the saves are reset and the path is
        // restored while the engine and the scratch folder still exist.
        SaveManager::Reset();
        engine::DataFolder::Set(_previousFolder);
    }
    // Static because it is called in the initializer list, before the fixture is complete.
    // SKYLOCK_FIXTURES_DIR has to expand to a string literal, since it is joined to "/util" by
    // literal concatenation.
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/util";
        return o;
    }
    // Declared before the runner, so it is created first and removed last: the engine is gone
    // before its folder is.
    storagetest::ScratchFolder folder;
    platform::HeadlessRunner runner;

private:
    std::filesystem::path _previousFolder;
};

// Changes only the decimal point; the other number rules stay as in the classic locale.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(CommonToolsTest, QuitTimesHaveOneTextFormEverywhere) {
    // The locale takes ownership of the facet, so the new has no matching delete. The global
    // locale belongs to the whole process, hence the previous one is kept and put back at the end
    // of the test.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // The fields run year, month, day, hour, minute, second, while the text puts the month first:
    // 2024, 3, 7 becomes 03/07/2024.
    const engine::Clock::LocalDateTime march{2024, 3, 7, 18, 5, 9};
    EXPECT_EQ(CommonTools::FormatDateTime(march), "03/07/2024 18:05:09");
    EXPECT_EQ(CommonTools::ParseDateTime("03/07/2024 18:05:09"), march);
    // A leap day is accepted in 2024; the same day in 2023 is among the refused texts below.
    EXPECT_EQ(CommonTools::ParseDateTime("02/29/2024 23:59:59"),
              (engine::Clock::LocalDateTime{2024, 2, 29, 23, 59, 59}));
    // The form is strict: two-digit padding, seconds present, slashes, one space between date and
    // time, nothing trailing. Values out of range (month 13, hour 24, minute 60) are refused, not
    // carried over into the next unit.
    for (const char* bad : {"", "3/7/2024 18:05:09", "03/07/2024 18:05", "07.03.2024 18:05:09",
                            "02/29/2023 00:00:00", "13/01/2024 00:00:00", "03/07/2024 24:00:00",
                            "03/07/2024 18:60:00", "03/07/2024T18:05:09", "03/07/2024 18:05:09 "})
        EXPECT_EQ(CommonTools::ParseDateTime(bad), std::nullopt) << bad;
    std::locale::global(previous);
}

TEST_F(CommonToolsTest, TheLastQuitIsStoredAndMeasuredFromNow) {
    // Nothing stored yet: no time, and no time has passed since it.
    EXPECT_EQ(CommonTools::GetLastQuitGameTime(), std::nullopt);
    EXPECT_EQ(CommonTools::GetQuitedGameSeconds(), 0.0);

    CommonTools::SaveCurrentTime();
    const std::string stored = SaveManager::GetString(SaveKey::LastQuitGameTime);
    EXPECT_TRUE(CommonTools::ParseDateTime(stored).has_value()) << stored;
    // The text holds whole seconds only, so a span measured right after saving may already include
    // a fraction of a second. The limit of 5 leaves room for that and for a slow machine.
    EXPECT_GE(CommonTools::GetQuitedGameSeconds(), 0.0);
    EXPECT_LT(CommonTools::GetQuitedGameSeconds(), 5.0);

    // A quit "in the future" (the clock was set back since) gives a negative span.
    const auto later = engine::Clock::ToLocal(engine::Clock::Now() + std::chrono::hours(1));
    SaveManager::SetString(SaveKey::LastQuitGameTime, CommonTools::FormatDateTime(later));
    // The span is now minus the stored time, so an hour ahead gives -3600; it is not clamped to
    // zero.
    EXPECT_NEAR(CommonTools::GetQuitedGameSeconds(), -3600.0, 5.0);
    // An hour ago, written as a device with any regional settings writes it.
    const auto earlier = engine::Clock::ToLocal(engine::Clock::Now() - std::chrono::hours(1));
    SaveManager::SetString(SaveKey::LastQuitGameTime, CommonTools::FormatDateTime(earlier));
    EXPECT_NEAR(CommonTools::GetQuitedGameSeconds(), 3600.0, 5.0);

    // Text that does not parse reads the same as nothing stored, without an exception.
    SaveManager::SetString(SaveKey::LastQuitGameTime, "yesterday");
    EXPECT_EQ(CommonTools::GetLastQuitGameTime(), std::nullopt);
}

TEST_F(CommonToolsTest, FlagsAndNumbers) {
    struct Case {
        int32_t value;
        bool flag;
    };
    // Any value but zero counts as true, negative ones included.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{-3, true}, Case{INT32_MAX, true}})
        EXPECT_EQ(CommonTools::IntToBool(c.value), c.flag) << c.value;
    EXPECT_EQ(CommonTools::BoolToInt(true), 1);
    EXPECT_EQ(CommonTools::BoolToInt(false), 0);
}

TEST_F(CommonToolsTest, RandomIndexesAreDistinctAndLeaveTheSharedSequenceAlone) {
    engine::Random::Seed(4);
    std::set<int> seen;
    // The upper bound is exclusive: 4 gives 0 to 3. With 200 draws, missing one of four equally
    // likely values is practically impossible.
    for (int i = 0; i < 200; ++i) seen.insert(CommonTools::GetRandomIndex(4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));

    struct Case {
        int32_t maxValue, amount;
        size_t size;
    };
    // The expected size is the smaller of the two numbers, or 0 when either is not positive: (3,
    // 10) gives 3 and (-2, 3) gives 0.
    const Case cases[] = {{5, 3, 3}, {3, 10, 3}, {3, 3, 3}, {0, 3, 0},
                          {4, 0, 0}, {4, -1, 0}, {-2, 3, 0}};
    engine::Random::Seed(4);
    for (const Case& c : cases) {
        std::vector<int32_t> indexes = CommonTools::GetRandomIndexes(c.maxValue, c.amount);
        ASSERT_EQ(indexes.size(), c.size) << c.maxValue << ", " << c.amount;
        // A set drops duplicates, so an equal size proves the indexes distinct.
        EXPECT_EQ(std::set<int32_t>(indexes.begin(), indexes.end()).size(), c.size);
        for (int32_t i : indexes) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, c.maxValue);
        }
    }
    // The generator was seeded with 4 before the loop. If GetRandomIndexes had drawn from it, this
    // value would differ from the first one after seeding with 4 again.
    const uint32_t next = engine::Random::Next();
    engine::Random::Seed(4);
    EXPECT_EQ(engine::Random::Next(), next);
    // Every order of three comes up.
    std::set<std::vector<int32_t>> orders;
    for (int i = 0; i < 200; ++i) orders.insert(CommonTools::GetRandomIndexes(3, 3));
    // Three indexes have 3! = 6 orders, so the result is shuffled and not merely a random choice
    // in rising order.
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(CommonToolsTest, EnumerationNamesAndDictionaries) {
    engine::GameObject& cryper = runner.GetEngine().CreateObject("Cryper");
    EXPECT_EQ(CommonTools::GetObjectByEnumName<EntityType>("Cryper", [&] { return &cryper; }),
              &cryper);
    EXPECT_EQ(CommonTools::GetObjectByEnumName<EntityType>("None"), nullptr);
    // An empty std::function counts as no action; calling it would throw std::bad_function_call.
    EXPECT_EQ(CommonTools::GetObjectByEnumName<EntityType>("Bear",
                                                           std::function<engine::GameObject*()>{}),
              nullptr);
    // Names must match exactly, in case and without spaces. An unknown name throws even though an
    // action is supplied.
    for (const char* bad : {"cryper", "", "Dragon", "Cryper "}) {
        try {
            CommonTools::GetObjectByEnumName<EntityType>(bad, [&] { return &cryper; });
            ADD_FAILURE() << bad << " was accepted";
        } catch (const ArgumentOutOfRange& e) {
            EXPECT_EQ(e.ParamName(), "enumElement");
            EXPECT_EQ(e.ActualValue(), bad);
            EXPECT_NE(std::string(e.what()).find("Resource is out of range"), std::string::npos);
        }
    }
    std::string names;
    CommonTools::EnumNamesLoopAction<EntityType>(
        [&](std::string_view n) { names += std::string(n) + " "; });
    EXPECT_EQ(names, "None Hero Cryper Bear ");
    const std::map<std::string, engine::GameObject*> dictionary{{"b", &cryper}, {"a", nullptr}};
    std::string keys;
    CommonTools::DictionaryLoopAction(dictionary, [&](const std::string& k) { keys += k; });
    // A std::map iterates in key order, so "a" comes first although "b" was listed first. The
    // action receives keys only, so the null value does not matter.
    EXPECT_EQ(keys, "ab");
}

TEST_F(CommonToolsTest, FixedStepTimers) {
    // A quarter is exact in binary, so the sums below can be compared for equality.
    runner.GetEngine().Time().fixedDeltaTime = 0.25f;
    float looped = 0;
    std::vector<int> loopedFirings;
    for (int call = 1; call <= 12; ++call) {
        // Calls 1 to 4 raise the accumulator to 1.0 without firing. Call 5 finds the limit
        // reached, fires and leaves 0.25, so the next firing comes four calls later, at 9.
        CommonTools::TimerActionLooped(looped, 1.0f, [&] { loopedFirings.push_back(call); });
        if (call == 4) {
            EXPECT_EQ(looped, 1.0f);
        }
        if (call == 5) {
            EXPECT_EQ(looped, 0.25f);
        }
    }
    EXPECT_EQ(loopedFirings, (std::vector<int>{5, 9}));

    float once = 0;
    std::vector<int> onceFirings;
    for (int call = 1; call <= 7; ++call)
        CommonTools::TimerActionOnce(once, 1.0f, [&] { onceFirings.push_back(call); });
    // Despite its name, this timer does not reset the accumulator: it stays at 1.0 and the action
    // runs on each further call until the caller changes it.
    EXPECT_EQ(onceFirings, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(once, 1.0f);
    // Without an action only the accumulator moves.
    float bare = 1.0f;
    CommonTools::TimerActionLooped(bare, 1.0f);
    CommonTools::TimerActionOnce(bare, 1.0f);
    // The looped timer takes 1.0 back to 0.25, then the other adds 0.25.
    EXPECT_EQ(bare, 0.5f);
}

TEST_F(CommonToolsTest, RestartReloadsTheActiveScene) {
    engine::Engine& engine = runner.GetEngine();
    engine.Scenes().SetBuildList({"Plain"});
    runner.LoadScene("Plain");
    std::vector<std::string> log;
    // The listeners are added after the first load, so the log holds only what the restart causes.
    engine.Scenes().SceneUnloaded.Add(
        [&](const engine::SceneInfo& s) { log.push_back("unloaded " + s.name); });
    engine.Scenes().SceneLoaded.Add(
        [&](const engine::SceneInfo& s) { log.push_back("loaded " + s.name); });
    engine::Handle<engine::GameObject> marker(engine.Find("Marker"));
    ASSERT_TRUE(marker);
    CommonTools::RestartScene();
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"unloaded Plain", "loaded Plain"}));
    // The handle goes false when its object is destroyed. Together with the new Marker found
    // below, this shows that the scene was rebuilt and not kept.
    EXPECT_FALSE(marker);
    EXPECT_NE(engine.Find("Marker"), nullptr);
}

TEST_F(CommonToolsTest, OnlyOneTouchMeansExactlyOne) {
    engine::InputSystem* input = engine::Input::System();
    ASSERT_NE(input, nullptr);
    struct Step {
        std::function<void()> act;
        bool onlyOne;
    };
    // The steps build on each other: 0, 1, 2, 1 and 0 pointers down. After the first pointer
    // lifts, the one left has id 1, so the count matters and not the id.
    const Step steps[] = {
        {[] {}, false},
        {[&] {
             input->QueuePointerDown(0, {10, 10});
         },
         true},
        {[&] {
             input->QueuePointerDown(1, {20, 20});
         },
         false},
        {[&] {
             input->QueuePointerUp(0, {10, 10});
         },
         true},
        {[&] {
             input->QueuePointerUp(1, {20, 20});
         },
         false},
    };
    for (const Step& s : steps) {
        s.act();
        runner.Step();
        EXPECT_EQ(CommonTools::IsOnlyOneTouch(), s.onlyOne);
    }
}

TEST_F(CommonToolsTest, ScreenValuesAreTheCamerasVisibleHeightThenWidth) {
    // Has to run before the camera below is created, as it checks the case without a main camera.
    try {
        CommonTools::GetScreenValues();
        ADD_FAILURE() << "no main camera, yet screen values came back";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Camera isn't find");
    }
    engine::Camera& camera =
        runner.GetEngine().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.SetMain(true);
    struct Case {
        float size;
        int width, height;
        glm::vec2 values;
    };
    // The height is twice the orthographic size, and the width is that times the screen's aspect:
    // size 3 on 1080x1920 gives 6 and 6 * 1080 / 1920 = 3.375.
    const Case cases[] = {
        {5, 500, 1000, {10, 5}}, {3, 1080, 1920, {6, 3.375f}}, {2, 800, 400, {4, 8}}};
    for (const Case& c : cases) {
        platform::SetHeadlessScreenSize(runner.GetEngine(), c.width, c.height);
        camera.SetOrthographicSize(c.size);
        EXPECT_EQ(CommonTools::GetScreenValues(), c.values)
            << c.size << " on " << c.width << "x" << c.height;
    }
}

TEST_F(CommonToolsTest, PointerOverTheInterfaceIsOverAnElementThatTakesIt) {
    engine::GameObject& canvas = runner.GetEngine().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().SetReferenceSize({1080, 1920});
    const auto element = [&](const char* name, glm::vec2 at) -> engine::GameObject& {
        engine::GameObject& o = runner.GetEngine().CreateObject(name, &canvas.GetTransform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        // Both anchors sit on the canvas corner, so positions are plain reference coordinates
        // measured from it.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta({200, 200});
        return o;
    };
    element("Button", {500, 500}).AddComponent<engine::Image>();
    element("Caption", {500, 1500}).AddComponent<engine::Label>();  // text takes no pointers
    engine::InputSystem& input = *engine::Input::System();
    struct Case {
        glm::vec2 screen;  // the default screen is half the reference size
        bool over;
    };
    // Screen points double into reference units: (250, 250) is the Button's (500, 500), (20, 20)
    // hits neither element, and (250, 750) lies on the Caption, which does not count.
    for (const Case& c : {Case{{250, 250}, true}, Case{{20, 20}, false}, Case{{250, 750}, false}}) {
        input.QueuePointerMove(0, c.screen);
        runner.Step();
        EXPECT_EQ(CommonTools::IsPointerOverUIObject(), c.over) << c.screen.x << ", " << c.screen.y;
    }
}

TEST_F(CommonToolsTest, CountdownShowsWholeNumbersDownToTheEnd) {
    engine::GameObject& timer = runner.GetEngine().CreateObject("Timer");
    engine::Label& label = timer.AddComponent<engine::Label>();
    label.SetText("ready");
    CommonTools::CountdownInt(label, 3, 2, 1.0f);
    runner.Step();
    EXPECT_EQ(label.Text(), "2");  // 2.98 shows as 2: truncated, not rounded
    runner.StepSeconds(1.1f);
    // The count is over after 1.1 seconds, and the end value stays on the label.
    EXPECT_EQ(label.Text(), "2");

    CommonTools::CountdownInt(label, 10, 0, 10.0f);
    std::vector<int> shown;
    for (int frame = 0; frame < 700; ++frame) {
        runner.Step();
        const int value = std::stoi(label.Text());
        // Only changes are recorded, so the list shows that no number is skipped or comes back. It
        // starts at 9 because the first step already takes the value just below 10.
        if (shown.empty() || shown.back() != value) shown.push_back(value);
    }
    EXPECT_EQ(shown, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // A label destroyed mid-count stops the count quietly.
    CommonTools::CountdownInt(label, 5, 0, 1.0f);
    runner.GetEngine().Destroy(timer);
    // Nothing is compared here: the test passes if stepping beyond the count's one second neither
    // throws nor crashes.
    runner.StepSeconds(2.0f);
}

}  // namespace
