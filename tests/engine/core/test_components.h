/*
 * Lets the core tests watch an engine run through one shared, ordered list of strings: components
 * append a line from their hooks, and a test compares the list with the order it expects. The
 * fixture starts an engine on the headless runner, points the installer at its own Counter and
 * registers the component types by name. The list, the installer's pointer and the construction
 * count are static and outlive a single test, so the fixture's constructor sets them afresh before
 * the test body runs.
 */
#pragma once

// Small components that record their hooks, and an engine to run them, for the core tests.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/installer.h"
#include "engine/core/registry.h"
#include "platform/headless/headless_runner.h"

namespace coretest {

// The static inside an inline function is one object for the whole program, so every file that
// includes this header appends to the same list.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public engine::Component {
public:
    std::string tag;
    engine::GameObject* other = nullptr;
    int fixedSteps = 0;
    int updates = 0;
    void ReadFields(engine::FieldReader& r) {
        r.Field("tag", tag);
        r.Field("other", other);
    }
    void Awake() override { Log().push_back("Awake " + tag); }
    void Start() override { Log().push_back("Start " + tag); }
    void Update() override {
        // The line is logged on the first update alone, which keeps the log independent of how
        // many frames a test runs; updates still counts them all.
        if (updates++ == 0) Log().push_back("Update " + tag);
    }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDestroy() override { Log().push_back("OnDestroy " + tag); }
    void OnApplicationQuit() override { Log().push_back("Quit " + tag); }
};

struct Counter {
    int value = 0;
};

struct Greeter {
    // The Greeter keeps a reference, so the Counter must outlive it.
    explicit Greeter(Counter& c) : counter(c) { ++constructed; }
    Counter& counter;
    static inline int constructed = 0;
};

class Injected : public engine::Component {
public:
    Greeter* greeter = nullptr;
    void Construct(Greeter& g) {
        greeter = &g;
        Log().push_back("Construct " + GetGameObject().Name());
    }
    void Awake() override { Log().push_back("Awake " + GetGameObject().Name()); }
};

// Binds the two services above; the Counter is an instance the test owns.
class TestInstaller : public engine::Component, public engine::IInstaller {
public:
    static inline Counter* counter = nullptr;
    void InstallBindings(engine::Container& c) override {
        Log().push_back("InstallBindings");
        // Dereferences the static pointer, so a test must have set it before the installer runs.
        c.BindInstance<Counter>(*counter);
        c.Bind<Greeter, Greeter, Counter>();
    }
};

inline void Register(engine::Engine& engine) {
    engine.Types().Component<TestInstaller>("TestInstaller");
    engine.Types().Component<Recorder>("Recorder");
    engine.Types().Component<Injected>("Injected").Inject(&Injected::Construct);
}

inline bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// An engine on the headless runner over tests/fixtures/core, with the components above
// registered and the hook log cleared.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : runner(Options()) {
        Log().clear();
        TestInstaller::counter = &counter;
        Greeter::constructed = 0;
        Register(runner.GetEngine());
        runner.GetEngine().Scenes().SetBuildList({"Hooks"});
    }
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/core";
        return o;
    }
    engine::Engine& E() { return runner.GetEngine(); }
    // Declared before runner so that it is destroyed after the engine whose container refers to
    // it.
    Counter counter;
    platform::HeadlessRunner runner;
};

}  // namespace coretest
