/*
 * Checks what Instantiate does with a live object tree. Components describe their own fields in
 * ReadFields, handing members to a FieldReader by name, and the fixture registers two such types
 * with a new engine for each test. The main test builds a three-level tree whose references point
 * inside and outside it, copies it, then compares the copy with the source before changing and
 * destroying one of them. The other tests cover components that cannot be copied: one whose
 * ReadFields passes a local, and one of an unregistered type. Both must end in an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"

using engine::GameObject;

namespace {

struct Range {
    float low = 0, high = 0;
    GameObject* marker = nullptr;
    // Runs for a Range nested in a Part as well as for each element of a vector of them, so marker
    // has to be redirected at both depths.
    void ReadFields(engine::FieldReader& r) {
        r.Field("low", low);
        r.Field("high", high);
        r.Field("marker", marker);
    }
};

// Every kind of field a component reads from a file, references into its tree and out of it.
class Part : public engine::Component {
public:
    std::string label;
    int count = 0;
    glm::vec3 offset{0.0f};
    engine::Color tint{};
    GameObject* target = nullptr;
    engine::Transform* anchor = nullptr;
    Part* partner = nullptr;
    engine::Handle<GameObject> watched;
    std::vector<Part*> others;
    Range range;
    std::vector<Range> ranges;
    int notAField = 0;  // state of the running game: a copy starts without it
    // Shared by all Parts, sources and copies alike, so tests compare differences or reset it
    // first.
    static inline int awoken = 0;

    // Passes the members themselves, not locals, which a copy depends on. A member left out, such
    // as notAField, keeps its initial value in the copy.
    void ReadFields(engine::FieldReader& r) {
        r.Field("label", label);
        r.Field("count", count);
        r.Field("offset", offset);
        r.Field("tint", tint);
        r.Field("target", target);
        r.Field("anchor", anchor);
        r.Field("partner", partner);
        r.Field("watched", watched);
        r.Field("others", others);
        r.Field("range", range);
        r.Field("ranges", ranges);
    }
    void Awake() override { ++awoken; }
};

// Reads its field through a local: it could not be copied, and says so.
class ReadsALocal : public engine::Component {
public:
    int value = 0;
    void ReadFields(engine::FieldReader& r) {
        int v = value;
        r.Field("value", v);
        value = v;
    }
};

class CopyTest : public ::testing::Test {
protected:
    // Registration has to come before any Instantiate, since a component of an unregistered type
    // makes it throw. The static count outlives each fixture, so it is zeroed here.
    CopyTest() {
        engine.Types().Component<Part>("Part");
        engine.Types().Component<ReadsALocal>("ReadsALocal");
        Part::awoken = 0;
    }
    // Shares its name with the namespace; engine:: still works in the tests because lookup before
    // :: ignores variables.
    engine::Engine engine{{}};
};

TEST_F(CopyTest, ACopyOfALiveObjectEqualsItFieldForFieldPointsIntoItselfAndStandsAlone) {
    GameObject& world = engine.CreateObject("World");
    GameObject& holder = engine.CreateObject("Holder");
    GameObject& ship = engine.CreateObject("Ship");
    ship.GetTransform().SetLocalPosition({1, 2, 0});
    ship.GetTransform().SetLocalEulerAngles({0, 0, 30});
    ship.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& gun = engine.CreateObject("Gun", &ship.GetTransform());
    gun.GetTransform().SetLocalPosition({0, 1, 0});
    GameObject& spare = engine.CreateObject("Spare", &gun.GetTransform());
    spare.SetActive(false);
    Part& hull = ship.AddComponent<Part>();
    Part& barrel = gun.AddComponent<Part>();
    barrel.SetEnabled(false);
    hull.label = "hull";
    hull.count = 3;
    hull.offset = {0.5f, -1, 0};
    hull.tint = {1, 0.5f, 0.25f, 1};
    hull.target = &gun;
    hull.anchor = &spare.GetTransform();
    hull.partner = &barrel;
    hull.watched = &world;
    // Holds a sibling part and the component itself; the copy must redirect both and keep their
    // order.
    hull.others = {&barrel, &hull};
    hull.range = {1, 2, &spare};
    // One marker outside the tree and one inside, so redirection is decided per element: world
    // stays, gun becomes its copy.
    hull.ranges = {{3, 4, &world}, {5, 6, &gun}};
    // Differs from the default 0, so carrying it over would show.
    hull.notAField = 7;
    barrel.label = "barrel";
    barrel.partner = &hull;
    barrel.target = &world;
    // Taken after both source parts exist, so only wakes caused by the copy are counted.
    const int awokenBefore = Part::awoken;

    GameObject& copy = engine.Instantiate(ship, &holder.GetTransform());

    // ASSERT rather than EXPECT, because Child(0) is dereferenced next.
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    GameObject& gunCopy = copy.GetTransform().Child(0)->GetGameObject();
    ASSERT_EQ(gunCopy.GetTransform().ChildCount(), 1u);
    GameObject& spareCopy = gunCopy.GetTransform().Child(0)->GetGameObject();
    EXPECT_EQ(copy.Name(), "Ship");
    EXPECT_EQ(gunCopy.Name(), "Gun");
    EXPECT_EQ(spareCopy.Name(), "Spare");
    EXPECT_FALSE(spareCopy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), ship.GetTransform().LocalPosition());
    // An exact comparison: a rotation that was merely close after a trip through Euler angles
    // could fail here.
    EXPECT_EQ(copy.GetTransform().LocalRotation(), ship.GetTransform().LocalRotation());
    EXPECT_EQ(copy.GetTransform().LocalScale(), ship.GetTransform().LocalScale());
    EXPECT_EQ(gunCopy.GetTransform().LocalPosition(), gun.GetTransform().LocalPosition());

    Part* hullCopy = copy.GetComponent<Part>();
    Part* barrelCopy = gunCopy.GetComponent<Part>();
    ASSERT_TRUE(hullCopy && barrelCopy);
    EXPECT_EQ(hullCopy->label, "hull");
    EXPECT_EQ(hullCopy->count, 3);
    EXPECT_EQ(hullCopy->offset, hull.offset);
    EXPECT_EQ(hullCopy->tint.g, 0.5f);
    EXPECT_EQ(hullCopy->range.low, 1);
    EXPECT_EQ(hullCopy->range.high, 2);
    ASSERT_EQ(hullCopy->ranges.size(), 2u);
    EXPECT_EQ(hullCopy->ranges[1].high, 6);
    EXPECT_TRUE(hullCopy->Enabled());
    EXPECT_FALSE(barrelCopy->Enabled());
    EXPECT_EQ(hullCopy->notAField, 0);
    // References inside the tree point inside the copy; those outside it stay.
    EXPECT_EQ(hullCopy->target, &gunCopy);
    EXPECT_EQ(hullCopy->anchor, &spareCopy.GetTransform());
    EXPECT_EQ(hullCopy->partner, barrelCopy);
    EXPECT_EQ(barrelCopy->partner, hullCopy);
    EXPECT_EQ(hullCopy->others, (std::vector<Part*>{barrelCopy, hullCopy}));
    EXPECT_EQ(hullCopy->range.marker, &spareCopy);
    EXPECT_EQ(hullCopy->ranges[0].marker, &world);
    EXPECT_EQ(hullCopy->ranges[1].marker, &gunCopy);
    EXPECT_EQ(hullCopy->watched.Get(), &world);
    EXPECT_EQ(barrelCopy->target, &world);
    // The copy went live: the active, enabled part woke; the disabled one waits.
    EXPECT_EQ(Part::awoken, awokenBefore + 1);

    // Independent: changing or destroying one leaves the other as it was.
    hullCopy->label = "changed";
    hullCopy->ranges.clear();
    copy.GetTransform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(hull.label, "hull");
    EXPECT_EQ(hull.ranges.size(), 2u);
    EXPECT_EQ(ship.GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
    // Destruction takes effect during the frame, so RunFrame must follow. After it hull, ship and
    // gun dangle, and only the copies may be used.
    engine.Destroy(ship);
    engine.RunFrame(0.02f);
    EXPECT_EQ(hullCopy->partner, barrelCopy);
    EXPECT_EQ(barrelCopy->label, "barrel");
    // Copies the copy: the label set on it above must come through, not the source's "hull".
    EXPECT_EQ(engine.Instantiate(copy).GetComponent<Part>()->label, "changed");
}

TEST_F(CopyTest, AFieldReadThroughALocalStopsTheCopyNamingIt) {
    GameObject& source = engine.CreateObject("Source");
    source.AddComponent<ReadsALocal>().value = 4;
    // Caught by hand because the message is checked too: it must name the field and mention the
    // copy. If nothing is thrown, FAIL ends the test.
    try {
        engine.Instantiate(source);
        FAIL() << "copied a field it cannot see";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("value"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("copy"), std::string::npos) << e.what();
    }
}

TEST_F(CopyTest, AComponentOfNoRegisteredTypeStopsTheCopy) {
    GameObject& source = engine.CreateObject("Source");
    // The plain base class is not among the types the fixture registers.
    source.AddComponent<engine::Component>();
    EXPECT_THROW(engine.Instantiate(source), std::logic_error);
}

}  // namespace
