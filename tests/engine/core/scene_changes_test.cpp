/*
 * Runs a parameterized test over combinations of a lifecycle hook, a scene change and a way of
 * waking the tree. World owns the engine and the records; a Probe component reports each hook it
 * hears into its own record, and on the actor it also triggers the change, from inside the running
 * hook. The test sets hook, change and switchedOn before Build, then drives frames, an off-and-on
 * switch, a pause and destruction, checking live probes between the steps. After Shutdown it
 * replays the records, which outlive the probes, to check the order of the hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/modules.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"

// Every change a hook can make to the scene, made from every hook, while a small tree goes
// through its whole life: each component's hooks must still follow its state, once each.

namespace {

enum class Hook {
    Awake,
    OnEnable,
    Start,
    Update,
    FixedUpdate,
    OnDisable,
    OnDestroy,
    Pause,
    Contact
};
constexpr Hook AllHooks[] = {Hook::Awake,     Hook::OnEnable,    Hook::Start,
                             Hook::Update,    Hook::FixedUpdate, Hook::OnDisable,
                             Hook::OnDestroy, Hook::Pause,       Hook::Contact};
// Indexed by the enumerator's value, so it must keep the order of Hook: Hook::Update is 3 and
// picks "Update".
constexpr const char* HookNames[] = {"Awake",     "OnEnable",  "Start", "Update", "FixedUpdate",
                                     "OnDisable", "OnDestroy", "Pause", "Contact"};

enum class Change {
    AddComponentToSelf,
    AddComponentToSibling,
    RemoveOwnComponent,
    RemoveSiblingComponent,
    CreateUnderParent,  // the parent's children list grows (and moves) under the walk
    DestroySelf,
    DestroySibling,
    DestroyParent,
    MoveSiblingToRoot,
    MoveSelfToRoot,
    MoveSiblingUnderSelf,
    DeactivateSibling,
    ActivateInactiveSibling,
    DeactivateParent,
    DeactivateSelf,
};
constexpr Change AllChanges[] = {
    Change::AddComponentToSelf,      Change::AddComponentToSibling, Change::RemoveOwnComponent,
    Change::RemoveSiblingComponent,  Change::CreateUnderParent,     Change::DestroySelf,
    Change::DestroySibling,          Change::DestroyParent,         Change::MoveSiblingToRoot,
    Change::MoveSelfToRoot,          Change::MoveSiblingUnderSelf,  Change::DeactivateSibling,
    Change::ActivateInactiveSibling, Change::DeactivateParent,      Change::DeactivateSelf};
// Indexed by the value of Change, so a new change belongs at the same place in both; one left out
// of AllChanges would never be tried.
constexpr const char* ChangeNames[] = {
    "AddComponentToSelf",      "AddComponentToSibling", "RemoveOwnComponent",
    "RemoveSiblingComponent",  "CreateUnderParent",     "DestroySelf",
    "DestroySibling",          "DestroyParent",         "MoveSiblingToRoot",
    "MoveSelfToRoot",          "MoveSiblingUnderSelf",  "DeactivateSibling",
    "ActivateInactiveSibling", "DeactivateParent",      "DeactivateSelf"};

// What one component heard, kept after the component itself is gone.
struct Record {
    std::vector<Hook> heard;
    bool alive = true;
    int Count(Hook h) const { return static_cast<int>(std::count(heard.begin(), heard.end(), h)); }
};

// Probe and World need each other, so the Probe bodies that reach into World come after its
// definition.
struct World;

class Probe : public engine::Component {
public:
    Probe(World& world, size_t record) : _world(world), _record(record) {}
    ~Probe() override;
    void Awake() override { Heard(Hook::Awake); }
    void OnEnable() override { Heard(Hook::OnEnable); }
    void Start() override { Heard(Hook::Start); }
    void Update() override { Heard(Hook::Update); }
    void FixedUpdate() override { Heard(Hook::FixedUpdate); }
    void OnDisable() override { Heard(Hook::OnDisable); }
    void OnDestroy() override { Heard(Hook::OnDestroy); }
    void OnApplicationPause() override { Heard(Hook::Pause); }
    void OnContactBegin2D(engine::Collider2D&) override { Heard(Hook::Contact); }
    size_t RecordIndex() const { return _record; }

private:
    void Heard(Hook hook);
    World& _world;
    // An index rather than a pointer, because records is a vector and may move its elements as it
    // grows.
    size_t _record;
};

// The tree: Parent with the children Actor, Sibling, Third and Inactive (off), one Probe each;
// Actor's probe makes the change the first time it hears the hook under test. Four children
// fill the children list, so one more moves it. The actor's collider touches one outside the
// tree from the first fixed step on, for the physics callback.
struct World {
    // Physics is installed before Build adds the body and the colliders.
    World() { engine::InstallPhysics2D(engine); }
    engine::Engine engine{{}};
    std::vector<Record> records;
    Hook hook{};
    Change change{};
    bool switchedOn = false;  // the tree starts switched off and wakes when switched on
    // Set at the first matching hook, so a row makes its change once.
    bool changed = false;
    // A hook may destroy any of them.
    engine::Handle<engine::GameObject> parent, actor, sibling, inactive;

    // The record is appended before the component is built, so its index is already good if hooks
    // run inside AddComponent. Build's calls give Parent 0, Actor 1, Sibling 2, Third 3 and
    // Inactive 4; a probe added by the change gets 5.
    Probe& AddProbe(engine::GameObject& object) {
        records.emplace_back();
        return object.AddComponent<Probe>(*this, records.size() - 1);
    }

    // The handles and the inactive flag are set while the tree is still dormant. Waking runs Awake
    // and OnEnable before Build returns, and Heard compares against actor by then.
    void Build() {
        engine::GameObject& root = engine.CreateDormant("Parent");
        parent = &root;
        AddProbe(root);
        for (const char* name : {"Actor", "Sibling", "Third", "Inactive"}) {
            engine::GameObject& child = engine.CreateDormant(name);
            child.GetTransform().SetParent(&root.GetTransform(), false);
            AddProbe(child);
            if (child.Name() == "Actor") actor = &child;
            if (child.Name() == "Sibling") sibling = &child;
            if (child.Name() == "Inactive") inactive = &child;
        }
        inactive->SetActive(false);
        actor->AddComponent<engine::Rigidbody2D>().SetType(
            engine::Rigidbody2D::BodyType::Kinematic);
        actor->AddComponent<engine::BoxCollider2D>();
        // The wall is no child of Parent, so switching off or destroying the tree leaves it in
        // place. Nothing here moves either collider away from its default placement, so the two
        // overlap.
        engine.CreateObject("Wall").AddComponent<engine::BoxCollider2D>();
        if (switchedOn) root.SetActive(false);
        engine::GameObject* roots[] = {&root};
        engine.StartUp(roots, nullptr);
        // Using root is still fine if a hook has just destroyed the parent, since destruction
        // waits for the end of a frame.
        if (switchedOn) root.SetActive(true);
    }

    // Runs with the actor's hook still on the stack, so self and probe may be destroyed or
    // switched off in the middle of their own callback. Heard does nothing after this call.
    void Make(engine::GameObject& self, Probe& probe) {
        engine::Engine& e = engine;
        switch (change) {
            case Change::AddComponentToSelf:
                AddProbe(self);
                break;
            case Change::AddComponentToSibling:
                AddProbe(*sibling);
                break;
            case Change::RemoveOwnComponent:
                e.Destroy(probe);
                break;
            case Change::RemoveSiblingComponent:
                e.Destroy(*sibling->GetComponent<Probe>());
                break;
            case Change::CreateUnderParent:
                AddProbe(e.CreateObject("Made", &parent->GetTransform()));
                break;
            case Change::DestroySelf:
                e.Destroy(self);
                break;
            case Change::DestroySibling:
                e.Destroy(*sibling);
                break;
            case Change::DestroyParent:
                e.Destroy(*parent);
                break;
            case Change::MoveSiblingToRoot:
                sibling->GetTransform().SetParent(nullptr);
                break;
            case Change::MoveSelfToRoot:
                self.GetTransform().SetParent(nullptr);
                break;
            case Change::MoveSiblingUnderSelf:
                sibling->GetTransform().SetParent(&self.GetTransform());
                break;
            case Change::DeactivateSibling:
                sibling->SetActive(false);
                break;
            case Change::ActivateInactiveSibling:
                inactive->SetActive(true);
                break;
            case Change::DeactivateParent:
                parent->SetActive(false);
                break;
            case Change::DeactivateSelf:
                self.SetActive(false);
                break;
        }
    }

    // Every live probe: its hooks match its state, and the engine lists it once.
    void CheckState(const std::string& when) {
        // The checks below rely on this search leaving out components of inactive objects: the
        // probe on Inactive has zero Awakes until something activates it, and would fail the count
        // of one.
        std::vector<Probe*> found;
        engine.FindObjectsOfType(found);
        // Sorting by address puts duplicates side by side, where adjacent_find sees them: a, b, a
        // becomes a, a, b.
        std::vector<Probe*> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
            << when << ": a component is listed twice";
        for (Probe* p : found) {
            const Record& r = records[p->RecordIndex()];
            EXPECT_EQ(r.Count(Hook::Awake), 1)
                << when << ": an active component woke " << r.Count(Hook::Awake) << " times";
            // Switching off and on again keeps the difference at one: two OnEnable less one
            // OnDisable.
            EXPECT_EQ(r.Count(Hook::OnEnable) - r.Count(Hook::OnDisable), 1)
                << when << ": an active component is not enabled once";
        }
    }
};

Probe::~Probe() {
    _world.records[_record].alive = false;
}

void Probe::Heard(Hook hook) {
    Record& r = _world.records[_record];
    // Checked before the hook is recorded, so the first OnDestroy passes and a second one fails.
    EXPECT_EQ(r.Count(Hook::OnDestroy), 0)
        << HookNames[static_cast<int>(hook)] << " after OnDestroy";
    r.heard.push_back(hook);
    if (hook != _world.hook || _world.changed || &GetGameObject() != _world.actor.Get()) return;
    // Set before Make, because the change can cause the same hook on the same object. With Awake
    // and AddComponentToSelf, the new probe's Awake would otherwise add another probe, and so on
    // without end.
    _world.changed = true;
    _world.Make(GetGameObject(), *this);
}

struct Row {
    Hook hook;
    Change change;
    bool switchedOn;
};

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores, as
// in "Awake_DestroySelf_SwitchedOn".
std::string RowName(const Row& row) {
    return std::string(HookNames[static_cast<int>(row.hook)]) + "_" +
           ChangeNames[static_cast<int>(row.change)] + (row.switchedOn ? "_SwitchedOn" : "");
}

// A row as GoogleTest lists it (and ctest -N with it): its name, not its bytes and padding.
void PrintTo(const Row& row, std::ostream* out) {
    *out << RowName(row);
}

// The tree wakes either as it goes live (one walk) or when it is switched on (another).
std::vector<Row> AllRows() {
    // Two ways of waking, nine hooks and fifteen changes make 270 rows.
    std::vector<Row> rows;
    for (bool switchedOn : {false, true})
        for (Hook h : AllHooks)
            for (Change c : AllChanges) rows.push_back({h, c, switchedOn});
    return rows;
}

class SceneChangeFromHook : public testing::TestWithParam<Row> {};

TEST_P(SceneChangeFromHook, EveryHookRunsOncePerComponentAndFollowsItsState) {
    World w;
    w.hook = GetParam().hook;
    w.change = GetParam().change;
    w.switchedOn = GetParam().switchedOn;
    // Build makes five records and the change at most one more, so the vector never reallocates
    // during the test.
    w.records.reserve(64);

    w.Build();
    w.CheckState("after start-up");
    w.engine.RunFrame(0.02f);  // Start, one fixed step, Update
    w.CheckState("after the first frame");
    // The change may have destroyed the parent, so the handle is tested again before each use.
    if (w.parent) w.parent->SetActive(false);
    if (w.parent) w.parent->SetActive(true);
    w.CheckState("after the parent was switched off and on");
    // The pause is queued and reaches the probes in the next frame; queued once, it may be heard
    // at most once.
    w.engine.QueueApplicationPause();
    w.engine.RunFrame(0.02f);
    w.CheckState("after a pause");
    if (w.parent) w.engine.Destroy(*w.parent);
    // Destroy only marks the parent; this frame's end carries it out. Objects the change moved to
    // the root are not under it and live on until Shutdown.
    w.engine.RunFrame(0.02f);
    w.CheckState("after the parent was destroyed");
    // Must come before World is destroyed: members go in reverse order, so records would be gone
    // before engine, and the destructor of a remaining Probe writes to its record.
    w.engine.Shutdown();

    // Without this, a row whose hook never reached the actor would pass without having made its
    // change.
    EXPECT_TRUE(w.changed) << "the hook under test never ran on the actor";
    for (size_t i = 0; i < w.records.size(); ++i) {
        const Record& r = w.records[i];
        SCOPED_TRACE("component " + std::to_string(i));
        EXPECT_FALSE(r.alive) << "outlived the engine";
        // At most one, not exactly one: the probe on Inactive may never wake, and a component can
        // be destroyed before its Start.
        EXPECT_LE(r.Count(Hook::Awake), 1);
        EXPECT_LE(r.Count(Hook::Start), 1);
        EXPECT_LE(r.Count(Hook::Pause), 1);
        // A component that woke is destroyed once; one that never woke hears nothing.
        EXPECT_EQ(r.Count(Hook::OnDestroy), r.Count(Hook::Awake));
        // OnEnable and OnDisable alternate, and end even.
        int enabled = 0;
        bool started = false;
        // Replays the hooks in the order heard. OnEnable, Start, Update, OnDisable, OnEnable,
        // OnDisable takes enabled through 1, 1, 1, 0, 1, 0, while two OnEnable in a row would
        // reach 2 and fail.
        for (Hook h : r.heard) {
            if (h == Hook::OnEnable) {
                EXPECT_EQ(++enabled, 1) << "enabled twice";
            }
            if (h == Hook::OnDisable) {
                EXPECT_EQ(--enabled, 0) << "disabled while not enabled";
            }
            // Never reset by OnDisable, since Start runs once in a lifetime and not again when the
            // component is enabled anew.
            if (h == Hook::Start) started = true;
            if (h == Hook::Update || h == Hook::FixedUpdate) {
                EXPECT_EQ(enabled, 1) << "a frame hook ran on a disabled component";
                EXPECT_TRUE(started) << "a frame hook ran before Start";
            }
        }
        EXPECT_EQ(enabled, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AllHooksAllChanges, SceneChangeFromHook, testing::ValuesIn(AllRows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             return RowName(info.param);
                         });

}  // namespace
