/*
 * Checks that a container builds services on demand, shares them and injects template copies. The
 * first test binds and resolves on a container made by hand. The second takes the container of a
 * loaded scene and reads the order of construction and hooks from the shared log.
 */
#include <gtest/gtest.h>

#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/core/test_components.h"

using namespace engine;
using coretest::Log;
using coretest::Near;

namespace {

using ContainerTest = coretest::EngineTest;

TEST_F(ContainerTest, IsLazyKeepsOneInstanceResolvesDependenciesFirstAndAnswersForItself) {
    Container c(E());
    c.BindInstance<coretest::Counter>(counter);
    // The last type is the dependency: resolving Greeter hands it the Counter bound above, which
    // is why that binding must exist by then.
    c.Bind<coretest::Greeter, coretest::Greeter, coretest::Counter>();
    EXPECT_EQ(coretest::Greeter::constructed, 0);
    EXPECT_FALSE(c.IsCreated<coretest::Greeter>());
    auto& g1 = c.Resolve<coretest::Greeter>();
    auto& g2 = c.Resolve<coretest::Greeter>();
    EXPECT_EQ(&g1, &g2);
    EXPECT_EQ(&g1.counter, &counter);  // the bound instance, not a copy
    EXPECT_EQ(coretest::Greeter::constructed, 1);
    EXPECT_EQ(&c.Resolve<Container>(), &c);
    try {
        c.Resolve<ContainerTest>();
        FAIL();
    } catch (const InjectionError& e) {
        EXPECT_NE(std::string(e.what()).find("nothing is bound for"), std::string::npos);
    }
}

TEST_F(ContainerTest, InstantiationInjectsTheCopyBeforeTheCallReturns) {
    runner.LoadScene("Hooks");
    // Loading the scene logs its own hooks, so the log is emptied to leave just what the copy
    // adds.
    Log().clear();
    auto* thing = E().Resources().Load<Template>("Templates/Thing");
    ASSERT_NE(thing, nullptr);
    GameObject& parent = E().CreateObject("Parent");
    parent.GetTransform().SetPosition({0, 10, 0});
    GameObject& copy = E().SceneContainer()->Instantiate(*thing, &parent.GetTransform());
    EXPECT_EQ(Log(), (std::vector<std::string>{"Construct Part", "Awake thing", "Awake Part"}));
    auto* part = copy.GetComponentInChildren<coretest::Injected>();
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part->greeter, nullptr);
    // The part's local y is 1 under a root scaled by 2, with the parent at 10: 10 + 2 * 1 = 12.
    EXPECT_TRUE(Near(part->GetTransform().Position(), {0, 12, 0}));  // scale 2 applies to the child
    // Instantiating directly injects nothing.
    GameObject& plain = E().Instantiate(*thing, {5, 0, 0});
    EXPECT_EQ(plain.GetComponentInChildren<coretest::Injected>()->greeter, nullptr);
    EXPECT_TRUE(Near(plain.GetTransform().Position(), {5, 0, 0}));
}

}  // namespace
