#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/recycled_storage.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/core/test_components.h"

using namespace engine;
using coretest::Log;
using coretest::Near;

namespace {

using CoreTest = coretest::EngineTest;

TEST_F(CoreTest, WorldAndLocalValuesRoundTripThroughRotatedScaledParents) {
    GameObject& parent = E().CreateObject("Parent");
    parent.GetTransform().SetPosition({3, -2, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = E().CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // The child's x runs along the parent's rotated, doubled x: straight up by 2.
    EXPECT_TRUE(Near(child.GetTransform().Position(), {3, 0, 0}));
    child.GetTransform().SetPosition({5, -2, 0});
    EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), {0, -1, 0}));
    EXPECT_NEAR(child.GetTransform().EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_TRUE(Near(child.GetTransform().LossyScale(), {2, 2, 2}));
    for (float z : {0.0f, 45.0f, 135.0f, 270.0f, 359.0f}) {
        child.GetTransform().SetLocalEulerAngles({0, 0, z});
        EXPECT_NEAR(child.GetTransform().LocalEulerAngles().z, z, 1e-3f) << z;
    }
}

TEST_F(CoreTest, ReparentingKeepsTheWorldPlacement) {
    GameObject& a = E().CreateObject("A");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetLocalEulerAngles({0, 0, 30});
    GameObject& b = E().CreateObject("B");
    b.GetTransform().SetPosition({4, 5, 0});
    b.GetTransform().SetLocalEulerAngles({0, 0, 10});
    b.GetTransform().SetParent(&a.GetTransform());
    EXPECT_TRUE(Near(b.GetTransform().Position(), {4, 5, 0}));
    EXPECT_NEAR(b.GetTransform().EulerAngles().z, 10.0f, 1e-3f);
    a.GetTransform().SetPosition({11, 0, 0});
    EXPECT_TRUE(Near(b.GetTransform().Position(), {5, 5, 0}));
    b.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(Near(b.GetTransform().LocalPosition(), {5, 5, 0}));
    EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
    // Without keeping the world placement, the local values carry over.
    b.GetTransform().SetParent(&a.GetTransform(), false);
    EXPECT_TRUE(Near(b.GetTransform().LocalPosition(), {5, 5, 0}));
}

TEST_F(CoreTest, SceneInjectsEverythingBeforeAnyCreationHookAndStartsBeforeTheFirstUpdate) {
    runner.LoadScene("Hooks");
    const std::vector<std::string> afterLoad = {"InstallBindings", "Construct B", "Construct C",
                                                "Awake a",         "Awake B",     "Awake C",
                                                "Awake c"};
    EXPECT_EQ(Log(), afterLoad);
    EXPECT_EQ(coretest::Greeter::constructed, 1);  // lazily, once, for both components
    runner.Step();
    std::vector<std::string> frame(Log().begin() + afterLoad.size(), Log().end());
    EXPECT_EQ(frame, (std::vector<std::string>{"Start a", "Start c", "Update a", "Update c"}));

    // A scene reference resolves to the object with that id; an inactive object never awoke.
    auto* a = E().Find("A")->GetComponent<coretest::Recorder>();
    EXPECT_EQ(a->other, E().Find("B"));
    EXPECT_TRUE(Near(a->other->GetTransform().Position(), {1, 2, 0}));
    EXPECT_EQ(E().Find("Hidden"), nullptr);
}

TEST_F(CoreTest, FixedStepsPerFrameFollowFrameTimeAndTimeScale) {
    struct Case {
        float frame;
        float scale;
        int frames;
        int steps;
    };
    for (const Case c : {Case{0.02f, 1, 10, 10}, Case{1 / 60.0f, 1, 60, 50}, Case{0.05f, 1, 4, 10},
                         Case{0.02f, 2, 5, 10}, Case{0.02f, 0, 5, 0}, Case{5.0f, 1, 1, 8}}) {
        Engine& e = E();
        GameObject& go = e.CreateObject("Stepper");
        auto& r = go.AddComponent<coretest::Recorder>();
        e.Time().timeScale = c.scale;
        e.Time().fixedAccumulator = 0;
        runner.StepFrame(0);  // starts the component
        for (int i = 0; i < c.frames; ++i) runner.StepFrame(c.frame);
        EXPECT_EQ(r.fixedSteps, c.steps) << c.frame << " x" << c.scale;
        e.Destroy(go);
        runner.StepFrame(0);
    }
    EXPECT_EQ(E().Time().maxFixedStepsPerFrame, 8);
}

// A pause stops game time where it stands: no scaled time, no fixed step, while frames,
// updates and real time go on; the time scale outlives it, and a scene load ends it.
TEST_F(CoreTest, APausedGameHoldsItsTimeAndFixedStepsUntilResumedOrTheSceneChanges) {
    runner.LoadScene("Hooks");
    GameObject& go = E().CreateObject("Stepper");
    auto& r = go.AddComponent<coretest::Recorder>();
    E().Time().timeScale = 2.0f;
    runner.StepFrame(0.02f);
    const double time = E().Time().time, real = E().Time().unscaledTime;
    const int steps = r.fixedSteps, updates = r.updates;
    Time::SetPaused(true);
    for (int i = 0; i < 50; ++i) runner.StepFrame(0.02f);
    EXPECT_EQ(E().Time().time, time);
    EXPECT_EQ(E().Time().deltaTime, 0.0f);
    EXPECT_EQ(r.fixedSteps, steps);
    EXPECT_EQ(r.updates, updates + 50);
    EXPECT_NEAR(E().Time().unscaledTime - real, 1.0, 1e-6);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    Time::SetPaused(false);
    runner.StepFrame(0.02f);
    EXPECT_NEAR(E().Time().time - time, 0.04, 1e-6);
    EXPECT_EQ(r.fixedSteps, steps + 2);

    Time::SetPaused(true);
    E().Scenes().ReloadActiveScene();
    runner.StepFrame(0.02f);
    EXPECT_FALSE(Time::IsPaused());
    EXPECT_EQ(Time::TimeScale(), 2.0f);
}

// Counts the application pauses handed out.
class PauseListener : public Component {
public:
    int heard = 0;
    void OnApplicationPause() override { ++heard; }
};

TEST_F(CoreTest, AnApplicationPauseReachesLiveComponentsOnceAtTheNextFrame) {
    auto& awake = E().CreateObject("Listening").AddComponent<PauseListener>();
    GameObject& off = E().CreateObject("Off");
    auto& asleep = off.AddComponent<PauseListener>();
    off.SetActive(false);
    E().QueueApplicationPause();
    E().QueueApplicationPause();
    EXPECT_EQ(awake.heard, 0);
    runner.Step();
    EXPECT_EQ(awake.heard, 1);
    EXPECT_EQ(asleep.heard, 0);
    runner.Step();
    EXPECT_EQ(awake.heard, 1);
}

TEST_F(CoreTest, DestructionIsDeferredToTheFrameEndAndWeakRefsThenReadAbsent) {
    GameObject& parent = E().CreateObject("Parent");
    GameObject& child = E().CreateObject("Child", &parent.GetTransform());
    auto& rec = child.AddComponent<coretest::Recorder>();
    rec.tag = "child";
    Handle<GameObject> weakParent(&parent);
    Handle<coretest::Recorder> weakRec(&rec);
    E().Destroy(parent);
    EXPECT_TRUE(weakParent);  // still there for the rest of the frame
    EXPECT_TRUE(weakRec);
    runner.Step();
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(weakRec);
    EXPECT_EQ(weakRec.Get(), nullptr);
    EXPECT_EQ(Log().back(), "OnDestroy child");
    EXPECT_EQ(E().Find("Child"), nullptr);
}

TEST_F(CoreTest, ReloadTellsListenersWhileTheOldSceneExistsAndBuildsEverythingAnew) {
    runner.LoadScene("Hooks");
    runner.Step();
    Handle<GameObject> oldA(E().Find("A"));
    bool sawOldScene = false;
    E().Scenes().SceneUnloaded.Add([&](const SceneInfo& s) {
        sawOldScene = s.name == "Hooks" && E().Find("A") != nullptr && E().SceneContainer();
    });
    int loaded = 0;
    E().Scenes().SceneLoaded.Add([&](const SceneInfo& s) { loaded += s.buildIndex == 0; });
    E().Scenes().ReloadActiveScene();
    EXPECT_TRUE(oldA);  // takes effect at the end of the frame
    runner.Step();
    EXPECT_TRUE(sawOldScene);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(oldA);
    ASSERT_NE(E().Find("A"), nullptr);
    EXPECT_EQ(coretest::Greeter::constructed, 2);  // a new container, new services
    EXPECT_NE(std::find(Log().begin(), Log().end(), "OnDestroy a"), Log().end());
}

TEST_F(CoreTest, ObjectsMarkedToSurviveLoadsSurvive) {
    runner.LoadScene("Hooks");
    GameObject& keeper = E().CreateObject("Keeper");
    E().DontDestroyOnLoad(keeper);
    E().Scenes().LoadScene("Hooks");
    runner.Step();
    EXPECT_EQ(E().Find("Keeper"), &keeper);
}

TEST_F(CoreTest, ApplicationQuitRunsTheQuitHooks) {
    runner.LoadScene("Hooks");
    runner.Step();
    E().Shutdown();
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Quit a"), Log().end());
}

}  // namespace

namespace {

// A pooled copy is made active, put away in the same frame, and handed out frames later: it
// starts only then, once, before its first update, however often it goes in and out.
TEST_F(CoreTest, ACopyPutAwayBeforeItStartedStartsWhenFirstHandedOut) {
    const Template* thing = E().Resources().Load<Template>("Templates/Thing");
    ASSERT_NE(thing, nullptr);
    GameObject& copy = E().Instantiate(*thing);
    copy.SetActive(false);
    runner.Step(3);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Awake thing", "Awake Part"}));
    Log().clear();
    copy.SetActive(true);
    copy.SetActive(false);
    copy.SetActive(true);
    runner.Step(2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Start thing", "Update thing"}));
}

// Objects, components and their lists live in recycled storage: a copy of a template made
// after another was destroyed is built where the old one was, and is wholly new.
TEST_F(CoreTest, ACopyBuiltOnADestroyedCopysStorageIsNewAndOldReferencesStayAbsent) {
    const Template& thing = *E().Resources().Load<Template>("Templates/Thing");
    GameObject& first = E().Instantiate(thing);
    auto& recorder = *first.GetComponent<coretest::Recorder>();
    GameObject& part = first.GetTransform().Child(0)->GetGameObject();
    recorder.tag = "changed by play";
    runner.Step(3);
    const std::set<const void*> storage{&first, &recorder, &part, part.Components()[0].get()};
    Handle<GameObject> oldRoot(&first);
    Handle<coretest::Recorder> oldRecorder(&recorder);
    Handle<GameObject> oldPart(&part);
    E().Destroy(first);
    runner.Step();

    GameObject& second = E().Instantiate(thing);
    auto* newRecorder = second.GetComponent<coretest::Recorder>();
    ASSERT_NE(newRecorder, nullptr);
    ASSERT_EQ(second.GetTransform().ChildCount(), 1u);
    GameObject& newPart = second.GetTransform().Child(0)->GetGameObject();
    EXPECT_TRUE(storage.contains(&second));
    EXPECT_TRUE(storage.contains(newRecorder));
    EXPECT_TRUE(storage.contains(&newPart));
    // The same memory, but references to what was destroyed never reach the new copy.
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldRecorder);
    EXPECT_FALSE(oldPart);
    EXPECT_EQ(Handle<GameObject>(&second).Get(), &second);
    // Read afresh from the template, nothing left from the old copy's play.
    EXPECT_EQ(newRecorder->tag, "thing");
    EXPECT_EQ(newRecorder->updates, 0);
    EXPECT_FLOAT_EQ(newPart.GetTransform().LocalPosition().y, 1.0f);
    runner.Step();
    EXPECT_EQ(newRecorder->updates, 1);
}

TEST(RecycledStorage, BlocksGoBackByTheirSizeAndComeOutAgain) {
    void* small = recycled_storage::Allocate(24);
    void* larger = recycled_storage::Allocate(200);
    void* huge = recycled_storage::Allocate(recycled_storage::MaxRecycled + 1);
    const size_t waiting = recycled_storage::FreeBlocks();
    recycled_storage::Release(small, 24);
    recycled_storage::Release(larger, 200);
    recycled_storage::Release(huge, recycled_storage::MaxRecycled + 1);  // back to the heap
    EXPECT_EQ(recycled_storage::FreeBlocks(), waiting + 2);
    // A size of the same class gets the same block; another class does not take it.
    EXPECT_EQ(recycled_storage::Allocate(20), small);
    EXPECT_EQ(recycled_storage::Allocate(193), larger);
    EXPECT_EQ(recycled_storage::FreeBlocks(), waiting);
    recycled_storage::Release(small, 20);
    recycled_storage::Release(larger, 193);
}

// Engines nest: the current one is the newest alive, and destroying them newest-first gives
// each older one back in turn. One destroyed while a newer one lives stops a debug build; an
// optimised build takes it out of the stack, so the current engine is never a destroyed one.
TEST(EngineStack, TheCurrentEngineIsTheNewestAlive) {
    EXPECT_FALSE(Engine::HasCurrent());
    auto outer = std::make_unique<Engine>(EngineConfig{});
    {
        Engine inner(EngineConfig{});
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    EXPECT_EQ(&Engine::Current(), outer.get());
    auto newer = std::make_unique<Engine>(EngineConfig{});
#ifndef NDEBUG
    EXPECT_DEATH(outer.reset(), "destroyed while a newer one still runs");
#else
    outer.reset();
    EXPECT_EQ(&Engine::Current(), newer.get());
#endif
    newer.reset();
#ifndef NDEBUG
    EXPECT_EQ(&Engine::Current(), outer.get());
    outer.reset();
#endif
    EXPECT_FALSE(Engine::HasCurrent());
}

}  // namespace

namespace {

// Logs its updates and its enable changes; `during` runs once, in its next update.
class Ticker : public Component {
public:
    explicit Ticker(std::vector<std::string>& into) : log(&into) {}
    std::vector<std::string>* log;
    std::function<void()> during;
    void Update() override {
        log->push_back(GetGameObject().Name());
        if (auto once = std::move(during)) {
            during = nullptr;
            once();
        }
    }
    void OnEnable() override { log->push_back("enable " + GetGameObject().Name()); }
    void OnDisable() override { log->push_back("disable " + GetGameObject().Name()); }
};

// Updates run in creation order over the objects active at that moment: a change made by an
// update counts at once for what comes later in the order and from the next frame for what
// came before, and moving an object under an inactive parent disables it as switching it off
// would.
TEST_F(CoreTest, UpdatesFollowActivityChangesMadeDuringTheFrame) {
    std::vector<std::string> log;
    auto make = [&](const char* name) -> GameObject& {
        GameObject& go = E().CreateObject(name);
        go.AddComponent<Component>();  // no hooks of its own
        go.AddComponent<Ticker>(log);
        return go;
    };
    GameObject& x = make("x");
    GameObject& a = make("a");
    GameObject& c = make("c");
    GameObject& d = make("d");
    GameObject& e = make("e");
    GameObject& hidden = E().CreateObject("hidden");
    hidden.SetActive(false);
    runner.Step();
    x.SetActive(false);
    e.SetActive(false);
    log.clear();
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d"}));

    a.GetComponent<Ticker>()->during = [&] {
        x.SetActive(true);
        c.SetActive(false);
        d.GetTransform().SetParent(&hidden.GetTransform());
        e.SetActive(true);
    };
    log.clear();
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "enable x", "disable c", "disable d", "enable e",
                                             "e"}));
    EXPECT_FALSE(d.ActiveInHierarchy());

    log.clear();
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"x", "a", "e"}));

    log.clear();
    d.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(d.ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"enable d"}));
    hidden.SetActive(true);
    e.GetComponent<Ticker>()->SetEnabled(false);
    log.clear();
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"x", "a", "d"}));
    E().Shutdown();  // while the log lives
}

}  // namespace
