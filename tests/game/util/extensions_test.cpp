/*
 * Covers the small helpers for collections, transforms, child objects, indexes and colour texts.
 * Most tests run a table of inputs and expected results, starting each row from a fresh value so
 * that rows do not affect one another. Those that need transforms or game objects build a headless
 * engine of their own, while the others work on plain containers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/random/random.h"
#include "game/util/argument_out_of_range.h"
#include "game/util/constants.h"
#include "game/util/extensions.h"
#include "game/util/ilist_extensions.h"
#include "game/util/string_ex.h"
#include "platform/headless/headless_runner.h"

using namespace game;

namespace {

platform::HeadlessOptions Options() {
    platform::HeadlessOptions o;
    o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/util";
    return o;
}

TEST(Extensions, RandomElementsAndFirstValues) {
    engine::Random::Seed(8);
    const std::array<char, 3> letters{'a', 'b', 'c'};
    std::set<char> seen;
    // Enough draws to meet all three letters, the first and the last included.
    for (int i = 0; i < 300; ++i) seen.insert(Extensions::GetRandomElement(letters));
    EXPECT_EQ(seen, (std::set<char>{'a', 'b', 'c'}));
    // An empty container has no element to give, so it throws, whereas GetFirstValue on an empty
    // table below returns null.
    EXPECT_THROW(Extensions::GetRandomElement(std::vector<int>{}), std::out_of_range);

    EXPECT_EQ(Extensions::GetFirstValue(Hashtable{}), nullptr);
    const Hashtable table{{"DownedPlanesAmount", 12}, {"Other", std::string("x")}};
    ASSERT_NE(Extensions::GetFirstValue(table), nullptr);
    EXPECT_EQ(*Extensions::GetFirstValue(table), BoxedValue(12));
}

TEST(Extensions, AxisSettersChangeOneCoordinate) {
    platform::HeadlessRunner runner(Options());
    engine::GameObject& parent = runner.GetEngine().CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 20, 30});
    engine::GameObject& child = runner.GetEngine().CreateObject("Child", &parent.GetTransform());
    struct Case {
        Axis axis;
        glm::vec3 local;  // after SetLocalAxis(axis, 5) from (1, 2, 3)
        glm::vec3 world;  // after SetAxis(axis, 5) from (11, 22, 33)
    };
    // The child's local (1, 2, 3) under a parent at (10, 20, 30) is (11, 22, 33) in the world.
    // Setting world x to 5 must leave 22 and 33 alone, which puts the local x at -5.
    const Case cases[] = {
        {Axis::X, {5, 2, 3}, {5, 22, 33}},
        {Axis::Y, {1, 5, 3}, {11, 5, 33}},
        {Axis::Z, {1, 2, 5}, {11, 22, 5}},
    };
    engine::Transform& t = child.GetTransform();
    for (const Case& c : cases) {
        t.SetLocalPosition({1, 2, 3});
        Extensions::SetLocalAxis(t, c.axis, 5);
        EXPECT_EQ(t.LocalPosition(), c.local);
        // Put back before the second setter, which would otherwise start from the first one's
        // result.
        t.SetLocalPosition({1, 2, 3});
        Extensions::SetAxis(t, c.axis, 5);
        EXPECT_EQ(t.Position(), c.world);
    }
    t.SetLocalPosition({1, 2, 3});
    // Values on either side of the enumeration. Both setters must throw before they write, so the
    // position checked at the end is unchanged.
    for (int bad : {3, -1}) {
        try {
            Extensions::SetLocalAxis(t, static_cast<Axis>(bad), 5);
            ADD_FAILURE() << "axis " << bad << " was accepted";
        } catch (const ArgumentOutOfRange& e) {
            EXPECT_EQ(e.ParamName(), "axis");
            EXPECT_EQ(e.ActualValue(), std::to_string(bad));
        }
        EXPECT_THROW(Extensions::SetAxis(t, static_cast<Axis>(bad), 5), std::out_of_range);
        EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
    }
}

TEST(Extensions, ChildrenAreTheDirectOnesInOrder) {
    platform::HeadlessRunner runner(Options());
    engine::GameObject& root = runner.GetEngine().CreateObject("Root");
    engine::GameObject& a = runner.GetEngine().CreateObject("A", &root.GetTransform());
    // Made between A and B so that a search that goes deeper than the direct children would show
    // up in the result.
    runner.GetEngine().CreateObject("Grandchild", &a.GetTransform());
    engine::GameObject& b = runner.GetEngine().CreateObject("B", &root.GetTransform());
    const std::vector<engine::Transform*> expected{&a.GetTransform(), &b.GetTransform()};
    EXPECT_EQ(Extensions::GetAllChildren(root), expected);
    std::string visited;
    EXPECT_EQ(Extensions::ActionAllChildren(
                  root, [&](engine::Transform& c) { visited += c.GetGameObject().Name(); }),
              expected);
    EXPECT_EQ(visited, "AB");
    // An empty action is skipped, and the children are still returned.
    EXPECT_EQ(Extensions::ActionAllChildren(root, std::function<void(engine::Transform&)>{}),
              expected);
    EXPECT_TRUE(Extensions::GetAllChildren(b).empty());
}

TEST(Extensions, IndicesWrapBothWays) {
    struct Case {
        int index, maxIndex, next, previous;
    };
    // maxIndex is a count, so the last index is one less. From 2 of 3 the next is 0, and from 0
    // the previous is 2. Stepping back to a negative number lands on the last index rather than a
    // remainder: -4 becomes -5 and gives 2, where a modulo would give 1.
    const Case cases[] = {{2, 3, 0, 1}, {0, 3, 1, 2}, {-4, 3, 0, 2}, {1, 1, 0, 0}, {5, 6, 0, 4}};
    for (const Case& c : cases) {
        int next = c.index, previous = c.index;
        Extensions::SetNextIndex(next, c.maxIndex);
        Extensions::SetPreviousIndex(previous, c.maxIndex);
        EXPECT_EQ(next, c.next) << c.index << " of " << c.maxIndex;
        EXPECT_EQ(previous, c.previous) << c.index << " of " << c.maxIndex;
    }
}

TEST(Extensions, MovesByItemAndByIndex) {
    using List = std::vector<std::string>;
    const List start{"a", "b", "c", "d"};
    struct ByItem {
        const char* item;
        int newIndex;
        List after;
    };
    // The new index refers to the list as it was before the item left. Moving "a" to 2 puts it in
    // front of "c", at final position 1. An index past the end means the end, and an item that is
    // not in the list changes nothing.
    const ByItem byItem[] = {
        {"a", 2, {"b", "a", "c", "d"}},
        {"d", 0, {"d", "a", "b", "c"}},
        {"b", 4, {"a", "c", "d", "b"}},
        {"c", 2, {"a", "b", "c", "d"}},
        {"x", 1, start},
        {"a", 9, {"b", "c", "d", "a"}},
    };
    for (const ByItem& c : byItem) {
        List list = start;
        // The text becomes a std::string to match the element type of the list.
        Extensions::Move(list, std::string(c.item), c.newIndex);
        EXPECT_EQ(list, c.after) << c.item << " to " << c.newIndex;
    }
    struct ByIndex {
        int oldIndex, newIndex;
        List after;
    };
    // Here the new index is the final position: 0 to 2 leaves "a" at 2, unlike the move by item
    // above. An index outside the list on either side, 4 of 4 included, leaves it unchanged
    // instead of being cut to the end.
    const ByIndex byIndex[] = {
        {0, 2, {"b", "c", "a", "d"}},
        {3, 1, {"a", "d", "b", "c"}},
        {3, 3, start},
        {5, 1, start},
        {1, 4, start},
        {-1, 0, start},
        {0, -1, start},
    };
    for (const ByIndex& c : byIndex) {
        List list = start;
        Extensions::Move(list, c.oldIndex, c.newIndex);
        EXPECT_EQ(list, c.after) << c.oldIndex << " to " << c.newIndex;
    }
    // On a list of numbers the two integers are indices.
    std::vector<int> numbers{10, 11, 12};
    Extensions::Move(numbers, 0, 2);
    EXPECT_EQ(numbers, (std::vector<int>{11, 12, 10}));
}

TEST(Extensions, ShuffleKeepsTheElements) {
    engine::Random::Seed(21);
    std::vector<int> none, one{7};
    // Empty and single-element lists have nothing to swap and must pass through unharmed.
    IListExtensions::Shuffle(none);
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    const std::vector<int> start{1, 2, 2, 3, 4, 5, 6, 7};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i) {
        std::vector<int> list = start;
        IListExtensions::Shuffle(list);
        // The order is recorded before sorting, which destroys it; the sorted copy then shows that
        // no element was lost or doubled, the repeated 2 included.
        orders.insert(list);
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, start);
    }
    // Eight elements with one pair alike have 8! / 2 = 20160 orders, so 50 shuffles should hardly
    // ever repeat.
    EXPECT_GT(orders.size(), 40u);
}

TEST(StringEx, ColoursFromHexadecimalTexts) {
    struct Case {
        const char* text;
        engine::Color color;
    };
    // Six digits are red, green and blue with full alpha; eight add alpha at the end. Three digits
    // are not a short form: "F80" is read as 00000F80, which gives blue 15 and alpha 128.
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"ff8000", {1, 128 / 255.0f, 0, 1}},
        {"00000080", {0, 0, 0, 128 / 255.0f}},
        {"#336699CC", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f}},
        {"F80", {0, 0, 15 / 255.0f, 128 / 255.0f}},
    };
    for (const Case& c : cases) EXPECT_EQ(StringEx::ToColor(c.text), c.color) << c.text;
    // Signs, spaces and the 0x prefix are refused too, although common number parsers accept them.
    for (const char* bad : {"", "#", "GG0000", "#12 456", "-12345", "0x1234"})
        EXPECT_THROW(StringEx::ToColor(bad), std::invalid_argument) << bad;
    // More than eight digits is a different error. Leading zeros count as digits: "000000000FF" is
    // only 255 in value and still too long.
    for (const char* tooLong : {"123456789", "000000000FF", "#00FF8000FF"})
        EXPECT_THROW(StringEx::ToColor(tooLong), std::out_of_range) << tooLong;
    EXPECT_EQ(Constants::ErrorColor, (engine::Color{0, 0, 0, 1}));
}

}  // namespace
