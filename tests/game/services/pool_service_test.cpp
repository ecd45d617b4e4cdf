/*
 * Runs PoolService and its two factories inside a headless engine. A pool is filled with copies
 * made through the container, GetPoolObject takes the newest entry or makes a fresh copy when none
 * is left, and ReturnToPool switches an object off and puts it back. Destroyed objects go away
 * only at the end of a frame, so tests call Step before they judge what still exists. One fixture
 * uses a small template and counts injections; the other loads the resources the factories name.
 */
#include <gtest/gtest.h>

#include "engine/core/container.h"
#include "engine/core/registry.h"
#include "engine/core/resource_store.h"
#include "game/services/entity_pool_factory.h"
#include "game/services/pool_service.h"
#include "game/services/resources_pool_factory.h"
#include "platform/headless/headless_runner.h"

using namespace game;
using engine::GameObject;

namespace {

// Bound into the container by reference, so the fixture reads the same counter that the injected
// components raise.
struct InjectionCount {
    int value = 0;
};

// Counts the injections its copies receive, to show copies go through the container.
class PoolMarked : public engine::Component {
public:
    // Runs when the container injects a copy. A component added by hand is not counted, which lets
    // the tests tell the two ways apart.
    void Construct(InjectionCount& count) { ++count.value; }
};

// Member order matters here: the container takes the runner's engine and the pools take the
// container, so each is built after what it uses and destroyed before it.
class PoolServiceTest : public ::testing::Test {
protected:
    PoolServiceTest() : runner(Options()), container(runner.GetEngine()), pools(container) {
        // The type is registered with its injection before the template is loaded, because the
        // template's copies carry this component.
        runner.GetEngine()
            .Types()
            .Component<PoolMarked>("PoolMarked")
            .Inject(&PoolMarked::Construct);
        // Must come before a pool is filled, since each copy asks the container for the counter as
        // it is made.
        container.BindInstance(injections);
        car = runner.GetEngine().Resources().Load<engine::Template>("Pooled/Car");
    }
    // Static because it is called while the runner is being built, before the fixture's other
    // members exist.
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_FIXTURES_DIR "/services";
        return o;
    }
    GameObject* Container(const char* name) { return runner.GetEngine().Find(name); }
    // Looks at the direct parent only, and a null on either side gives false, so a failed lookup
    // fails the check instead of crashing.
    static bool Under(GameObject* obj, GameObject* parent) {
        return obj && parent && obj->GetTransform().Parent() == &parent->GetTransform();
    }

    platform::HeadlessRunner runner;
    InjectionCount injections;
    engine::Container container;
    PoolService pools;
    const engine::Template* car = nullptr;
};

TEST_F(PoolServiceTest, HandsOutNewestFirstThenFreshInjectedCopies) {
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(pools.IsReady());
    pools.FillPool(PoolInfo::Create("Cars", 2, car, "CarsContainer"));
    EXPECT_TRUE(pools.IsReady());
    ASSERT_EQ(pools.Pools().size(), 1u);
    // Both pointers are noted before anything is handed out, because GetPoolObject removes the
    // entry it returns. New copies are added at the end, so index 0 is the oldest.
    GameObject* oldest = pools.Pools()[0].pool[0].Get();
    GameObject* newest = pools.Pools()[0].pool[1].Get();
    EXPECT_EQ(injections.value, 2);
    // A braced list is evaluated from left to right, so handed[0] is the first call's result. The
    // third call finds the pool empty.
    GameObject* handed[] = {pools.GetPoolObject("Cars"), pools.GetPoolObject("Cars"),
                            pools.GetPoolObject("Cars")};
    EXPECT_EQ(handed[0], newest);
    EXPECT_EQ(handed[1], oldest);
    ASSERT_NE(handed[2], nullptr);
    EXPECT_NE(handed[2], oldest);
    EXPECT_NE(handed[2], newest);
    // Two from filling and one made on demand; handing out a pooled copy injects nothing again.
    EXPECT_EQ(injections.value, 3);
    for (GameObject* obj : handed) {
        EXPECT_FALSE(obj->ActiveSelf());
        EXPECT_TRUE(Under(obj, Container("CarsContainer")));
        EXPECT_NE(obj->GetComponent<PoolMarked>(), nullptr);
    }
    // The copy made on demand was not recorded.
    EXPECT_TRUE(pools.Pools()[0].pool.empty());
}

TEST_F(PoolServiceTest, AReturnedObjectIsPooledOnceAndHandedOutAgain) {
    pools.FillPool(PoolInfo("Cars", 1, car, "CarsContainer"));
    GameObject* obj = pools.GetPoolObject("Cars");
    // Switched on first, so the check below shows that returning is what switches it off.
    obj->SetActive(true);
    pools.ReturnToPool(*obj, "Cars");
    // The repeated return adds no second entry; otherwise one object could be handed to two
    // callers.
    pools.ReturnToPool(*obj, "Cars");
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(pools.Pools()[0].pool.size(), 1u);
    EXPECT_EQ(pools.GetPoolObject("Cars"), obj);
}

TEST_F(PoolServiceTest, PoolsOfOneNameOrContainerStayApart) {
    pools.FillPool(PoolInfo("Cars", 1, car, "Shared"));
    pools.FillPool(PoolInfo("Trucks", 1, car, "Shared"));
    // Same name as the first pool but another container: it is kept as a pool of its own, not
    // merged.
    pools.FillPool(PoolInfo("Cars", 2, car, "Other"));
    ASSERT_EQ(pools.Pools().size(), 3u);
    EXPECT_EQ(pools.Pools()[0].container.Get(), pools.Pools()[1].container.Get());
    EXPECT_NE(pools.Pools()[0].container.Get(), pools.Pools()[2].container.Get());
    // One car and one truck share the parent, 1 + 1.
    EXPECT_EQ(Container("Shared")->GetTransform().ChildCount(), 2u);
    // The first "Cars" pool serves until empty, then copies are made; the second is untouched.
    GameObject* first = pools.Pools()[0].pool[0].Get();
    EXPECT_EQ(pools.GetPoolObject("Cars"), first);
    // The first pool of the name is now empty, and the service copies from it rather than turning
    // to the third pool, which still holds 2.
    GameObject* fresh = pools.GetPoolObject("Cars");
    EXPECT_TRUE(Under(fresh, Container("Shared")));
    EXPECT_EQ(pools.Pools()[2].pool.size(), 2u);
}

TEST_F(PoolServiceTest, AddingToAnUnknownPoolStartsOneFromTheObject) {
    GameObject& crate = runner.GetEngine().CreateObject("Crate");
    // Scale and component are set before the object is pooled, so the copy made later can be
    // checked for both.
    crate.GetTransform().SetLocalScale({2, 2, 2});
    crate.AddComponent<PoolMarked>();
    pools.AddToPool(crate, "Crates", "CratesContainer");
    ASSERT_EQ(pools.Pools().size(), 1u);
    const PoolInfo& info = pools.Pools()[0];
    EXPECT_EQ(info.amount, 1);
    EXPECT_EQ(info.templateObject.Get(), &crate);
    EXPECT_EQ(info.templateAsset, nullptr);
    EXPECT_FALSE(crate.ActiveSelf());
    EXPECT_TRUE(Under(&crate, Container("CratesContainer")));
    GameObject& second = runner.GetEngine().CreateObject("Crate2");
    pools.AddToPool(second, "Crates", "Elsewhere");  // an existing pool keeps its container
    EXPECT_TRUE(Under(&second, Container("CratesContainer")));
    // Last in, first out again: the second crate was added later and leaves first.
    EXPECT_EQ(pools.GetPoolObject("Crates"), &second);
    EXPECT_EQ(pools.GetPoolObject("Crates"), &crate);
    // An object made in code is its own template: the emptied pool copies it, through the
    // container, as it stands.
    GameObject* copy = pools.GetPoolObject("Crates");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &crate);
    EXPECT_NE(copy, &second);
    EXPECT_EQ(copy->Name(), "Crate");
    EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(Under(copy, Container("CratesContainer")));
    EXPECT_NE(copy->GetComponent<PoolMarked>(), nullptr);
    // Only the copy counts. The crate got its component directly from AddComponent, past the
    // container.
    EXPECT_EQ(injections.value, 1);
    EXPECT_TRUE(pools.Pools()[0].pool.empty());  // the copy made on demand is not recorded
}

TEST_F(PoolServiceTest, AnEmptiedPoolStartedFromATemplatesCopyMakesNewCopies) {
    ASSERT_NE(car, nullptr);
    // Made by the engine and not by the container, so the injection count is still 0 here.
    GameObject& added = runner.GetEngine().Instantiate(*car);
    pools.AddToPool(added, "Added cars", "AddedContainer");
    EXPECT_EQ(pools.GetPoolObject("Added cars"), &added);
    GameObject* copy = pools.GetPoolObject("Added cars");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &added);
    // The service copies the template that the added object came from, not the object itself.
    EXPECT_EQ(copy->SourceTemplate(), car);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(Under(copy, Container("AddedContainer")));
    EXPECT_EQ(injections.value, 1);  // made through the container, like every pooled copy
}

TEST_F(PoolServiceTest, UnknownNamesAreRefusedWithoutHarm) {
    GameObject& loose = runner.GetEngine().CreateObject("Loose");
    EXPECT_EQ(pools.GetPoolObject("Nothing"), nullptr);
    // The object is switched off although no pool has that name, and unlike AddToPool this starts
    // none.
    pools.ReturnToPool(loose, "Nothing");
    EXPECT_FALSE(loose.ActiveSelf());
    EXPECT_FALSE(pools.IsReady());
    // A pool whose template is missing starts empty and gives nothing.
    pools.FillPool(PoolInfo("Ghosts", 5, nullptr, "GhostsContainer"));
    EXPECT_TRUE(pools.Pools()[0].pool.empty());
    EXPECT_EQ(pools.GetPoolObject("Ghosts"), nullptr);
}

TEST_F(PoolServiceTest, ClearingForgetsAndCleaningUpDestroys) {
    pools.FillPool(PoolInfo("Cars", 2, car, "CarsContainer"));
    pools.FillPool(PoolInfo("Kept", 1, car, "KeptContainer"));
    GameObject& crate = runner.GetEngine().CreateObject("Crate");
    pools.AddToPool(crate, "Crates", "CratesContainer");
    // Handles turn false once their object is destroyed, where a raw pointer would be left
    // dangling.
    engine::Handle<GameObject> carCopy(pools.Pools()[0].pool[0].Get());
    engine::Handle<GameObject> keptCopy(pools.Pools()[1].pool[0].Get());
    engine::Handle<GameObject> crateRef(&crate);
    engine::Handle<GameObject> keptContainer(Container("KeptContainer"));

    pools.ClearPool("Cars");
    // Carries out any pending destruction, so the surviving copy below was truly left alone.
    runner.Step();
    // Three pools less the one cleared.
    EXPECT_EQ(pools.Pools().size(), 2u);
    EXPECT_EQ(pools.GetPoolObject("Cars"), nullptr);
    EXPECT_TRUE(carCopy);  // forgotten, not destroyed

    pools.CleanUp();
    runner.Step();
    EXPECT_FALSE(pools.IsReady());
    EXPECT_FALSE(keptCopy);
    EXPECT_FALSE(keptContainer);
    EXPECT_FALSE(crateRef);
    // Its pool was forgotten before CleanUp, which therefore had no record of this copy to
    // destroy.
    EXPECT_TRUE(carCopy);
    // The template asset is shared and outlives its pools.
    pools.FillPool(PoolInfo("Cars", 1, car, "CarsContainer"));
    EXPECT_NE(pools.GetPoolObject("Cars"), nullptr);
}

TEST_F(PoolServiceTest, CopiesDestroyedWhilePooledAreSkipped) {
    pools.FillPool(PoolInfo("Cars", 2, car, "CarsContainer"));
    GameObject* oldest = pools.Pools()[0].pool[0].Get();
    // No Step follows, so the object is marked but still there; the pool must pass over it at once
    // and give the older copy.
    runner.GetEngine().Destroy(*pools.Pools()[0].pool[1].Get());
    EXPECT_EQ(pools.GetPoolObject("Cars"), oldest);
    runner.Step();
    pools.ReturnToPool(*oldest, "Cars");
    runner.GetEngine().Destroy(*oldest);
    // This time the frame ends first, so the pool's only entry refers to an object that is gone
    // and a new copy has to be made.
    runner.Step();
    GameObject* fresh = pools.GetPoolObject("Cars");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
}

// Built in the same order as the fixture above. The factories are locals of the tests, so they are
// destroyed before the pools and assets they were given.
class FactoryTest : public ::testing::Test {
protected:
    FactoryTest() : runner(Options()), container(runner.GetEngine()), pools(container) {}
    static platform::HeadlessOptions Options() {
        platform::HeadlessOptions o;
        o.resourcesRoot = SKYLOCK_RESOURCES_DIR;
        return o;
    }
    platform::HeadlessRunner runner;
    engine::Container container;
    PoolService pools;
    AssetService assets;
};

TEST_F(FactoryTest, AnEntityFactoryPoolsTenOfEachCreatureAtOnce) {
    // The constructor alone fills the pools, with no separate call to load or warm them.
    EntityPoolFactory factory(assets, pools);
    ASSERT_EQ(pools.Pools().size(), 2u);
    const char* names[] = {"Cryper", "Bear"};
    GameObject* shared = runner.GetEngine().Find("EntitiesPool");
    for (size_t i = 0; i < 2; ++i) {
        const PoolInfo& info = pools.Pools()[i];
        EXPECT_EQ(info.nameType, names[i]);
        EXPECT_NE(info.templateAsset, nullptr) << names[i];
        EXPECT_EQ(info.pool.size(), 10u);
        EXPECT_EQ(info.container.Get(), shared);
    }
    // Two pools of ten under one shared parent.
    EXPECT_EQ(shared->GetTransform().ChildCount(), 20u);
    GameObject* bear = factory.Create("Bear");
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->Name(), "Bear");
    // Create left 9 in the pool, and the release brings it back to 10.
    factory.Release(*bear, "Bear");
    EXPECT_EQ(pools.Pools()[1].pool.size(), 10u);
    // The hero is known by path but never pooled.
    EXPECT_EQ(factory.Create("Hero"), nullptr);
    EXPECT_NE(assets.GetObjectByName(EntityPoolFactory::HeroEntity), nullptr);
}

TEST_F(FactoryTest, AResourceFactoryPoolsNothingUntilAsked) {
    ResourcesPoolFactory factory(assets, pools);
    EXPECT_FALSE(pools.IsReady());
    // Loading and pooling are separate steps here: only WarmPool fills the pools.
    factory.Load();
    EXPECT_FALSE(pools.IsReady());
    factory.WarmPool();
    const char* names[] = {"Wood", "Stone", "Plank", "Iron", "K_131"};
    ASSERT_EQ(pools.Pools().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pools.Pools()[i].nameType, names[i]);
        EXPECT_EQ(pools.Pools()[i].pool.size(), 100u) << names[i];
    }
    // Create takes the pool's name, which need not be the object's own name, as the next check
    // shows.
    GameObject* crystal = factory.Create("K_131");
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(crystal->Name(), "CrystalResource");
    // Five pools of 100. The crystal just taken still counts, because handing an object out does
    // not move it from its container.
    EXPECT_EQ(runner.GetEngine().Find("ResourcesPool")->GetTransform().ChildCount(), 500u);
}

}  // namespace
