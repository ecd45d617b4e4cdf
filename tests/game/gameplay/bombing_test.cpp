/*
 * Plays a bombing run from start to end on the game's own templates: buildings are created, a bomb
 * is dropped, and the latest building explodes, shows its broken sprite and goes. BombingRunTest
 * owns the level and hands the ground to the attack before a test body runs; ProjectileFlightTest
 * reuses that level to fly a projectile towards a parked car. The tests move time themselves by
 * stepping the runner, and they pin down an event by looking shortly before and shortly after it.
 * Objects expected to vanish are watched through handles, which turn false once the object is
 * gone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <set>
#include <string>

#include "engine/core/resource_store.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/gameplay/building.h"
#include "game/gameplay/components_run.h"
#include "game/gameplay/plane_attack.h"
#include "game/gameplay/projectile.h"
#include "game/settings/data_service.h"

using namespace game;
using componentstest::Scene;
using componentstest::StepUntil;
using support::LevelRun;

namespace {

// Compares axis by axis: each coordinate must differ by less than eps on its own, which is not the
// same as a distance between the points.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// The real building template's variants, by index.
const char* const Whole[] = {"Sprites/World/house_whole", "Sprites/World/tower_whole"};
// Must stay in the same order as Whole, since one index picks from both: a building that drew 1
// shows tower_whole first and tower_broken once bombed.
const char* const Broken[] = {"Sprites/World/house_broken", "Sprites/World/tower_broken"};

// The game's own building, bomb, explosion and projectile templates.
class BombingRunTest : public ::testing::Test {
protected:
    // The attack gets its ground before a test creates buildings, because new buildings become
    // children of it.
    BombingRunTest() { attack.Initialize(&ground); }
    const engine::Sprite* SpriteAt(const char* path) {
        return run.Engine().Resources().Load<engine::Sprite>(path);
    }
    float Alpha(Building& b) { return b.Renderer()->GetColor().a; }
    double Now() { return run.Engine().Time().time; }

    // Declared first because the two references below are looked up in it, and members are
    // initialised in order of declaration.
    LevelRun run{Scene("Bombing")};
    PlaneAttack& attack = run.Get<PlaneAttack>();
    engine::Transform& ground = run.Engine().Find("Ground")->GetTransform();  // at (1, -1), scale 2
};

TEST_F(BombingRunTest, ANewBuildingStandsOnTheBackgroundAndFadesInShowingAWholeVariant) {
    attack.CreateBuilding({2.0f, 3.0f});
    engine::Handle<Building> building(attack.NewBuilding());
    ASSERT_TRUE(building);
    EXPECT_TRUE(Near(building->GetTransform().Position(), {2, 3, 0}));
    EXPECT_EQ(building->GetTransform().Parent(), &ground);
    // With the ground at (1, -1) and scale 2, world (2, 3) is ((2 - 1) / 2, (3 + 1) / 2) = (0.5,
    // 2) in the ground's space.
    EXPECT_TRUE(Near(building->GetTransform().LocalPosition(), {0.5f, 2.0f, 0.0f}));  // world kept
    EXPECT_TRUE(Near(building->GetTransform().LossyScale(), {1, 1, 1}));
    EXPECT_EQ(building->Renderer()->GetSprite(), SpriteAt(Whole[building->RandomIndex()]));
    EXPECT_EQ(Alpha(*building), 0.0f);
    const double start = Now();
    StepUntil(run, start, 0.15);
    EXPECT_GT(Alpha(*building), 0.1f);
    EXPECT_LT(Alpha(*building), 0.9f);
    StepUntil(run, start, 0.31);
    EXPECT_EQ(Alpha(*building), 1.0f);
    run.Runner().StepSeconds(2.0f);
    EXPECT_TRUE(building);  // a building stands until it is bombed

    // Every variant turns up, each with its own whole sprite.
    std::set<int> seen;
    // The variant is drawn at random, hence the repeats: with even odds, 16 draws would all give
    // the same variant about once in 32768 runs.
    for (int i = 0; i < 16; ++i) {
        attack.CreateBuilding({0.0f, static_cast<float>(i)});
        Building& b = *attack.NewBuilding();
        ASSERT_GE(b.RandomIndex(), 0);
        ASSERT_LT(b.RandomIndex(), 2);
        EXPECT_EQ(b.Renderer()->GetSprite(), SpriteAt(Whole[b.RandomIndex()]));
        seen.insert(b.RandomIndex());
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BombingRunTest, TheBombShrinksToHalfWhereItFallsThenOnlyTheLatestBuildingBreaksAway) {
    attack.CreateBuilding({-2.0f, 0.0f});
    engine::Handle<Building> first(attack.NewBuilding());
    attack.CreateBuilding({2.0f, 3.0f});
    engine::Handle<Building> second(attack.NewBuilding());
    // Kept from before the attack, so the broken sprite is matched with the variant the building
    // had while whole.
    const int variant = second->RandomIndex();
    run.Runner().StepSeconds(0.4f);  // both fully shown

    attack.Attack({0.0f, -4.0f});
    engine::GameObject* bombObject = run.Engine().Find("Bomb");
    ASSERT_NE(bombObject, nullptr);
    engine::Handle<engine::GameObject> bomb(bombObject);
    EXPECT_TRUE(Near(bomb->GetTransform().Position(), {0, -4, 0}));
    const float startScale = bomb->GetTransform().LocalScale().x;
    EXPECT_GT(startScale, 1.0f);
    const double start = Now();
    // OutQuad at half time gives 1 - (1 - 0.5)² = 0.75, so three quarters of the way from the
    // start scale to 0.5 is covered.
    StepUntil(run, start, 0.15);  // half way, with the default OutQuad ease
    EXPECT_NEAR(bomb->GetTransform().LocalScale().x, startScale + (0.5f - startScale) * 0.75f,
                0.02f);
    // Exact equality holds only if the three axes shrink together.
    EXPECT_EQ(bomb->GetTransform().LocalScale(), glm::vec3(bomb->GetTransform().LocalScale().x));
    EXPECT_EQ(run.Engine().Find("Explosion"), nullptr);
    StepUntil(run, start, 0.28);
    ASSERT_TRUE(bomb);
    EXPECT_NEAR(bomb->GetTransform().LocalScale().x, 0.5f, 0.02f);
    EXPECT_EQ(Alpha(*second), 1.0f);

    StepUntil(run, start, 0.32);  // landed: the game's explosion goes up on the building
    EXPECT_FALSE(bomb);
    engine::GameObject* explosionObject = run.Engine().Find("Explosion");
    ASSERT_NE(explosionObject, nullptr);
    engine::Handle<engine::GameObject> explosion(explosionObject);
    // The bomb fell at (0, -4), yet the explosion appears at (2, 3): the target is the latest
    // building, not whatever lies under the bomb.
    EXPECT_TRUE(Near(explosion->GetTransform().Position(), {2, 3, 0}));
    StepUntil(run, start, 0.64);
    EXPECT_EQ(second->Renderer()->GetSprite(), SpriteAt(Broken[variant]));
    StepUntil(run, start, 0.94);  // removed by the building before its own end
    EXPECT_FALSE(explosion);
    // Together with the check at 1.24 this brackets the removal: the building still exists 1.18 s
    // after the drop and is gone 0.06 s later.
    StepUntil(run, start, 1.18);
    EXPECT_TRUE(second);
    StepUntil(run, start, 1.24);
    EXPECT_FALSE(second);

    run.Runner().StepSeconds(1.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(Alpha(*first), 1.0f);
    EXPECT_EQ(first->Renderer()->GetSprite(), SpriteAt(Whole[first->RandomIndex()]));
}

TEST_F(BombingRunTest, ABombStillVanishesWhenTheBombingRunIsGoneBeforeItLands) {
    attack.CreateBuilding({2.0f, 3.0f});
    engine::Handle<Building> building(attack.NewBuilding());
    attack.Attack({0.0f, 0.0f});
    engine::Handle<engine::GameObject> bomb(run.Engine().Find("Bomb"));
    // The attack reference belongs to the object destroyed here, so nothing below may use it; the
    // building and the bomb are followed through their own handles.
    run.Engine().Destroy(attack.GetGameObject());
    run.Runner().StepSeconds(0.35f);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(run.Engine().Find("Explosion"), nullptr);
    // Longer than the 1.24 s a full bombing takes, so a break that was merely late would show up
    // as well.
    run.Runner().StepSeconds(1.5f);
    ASSERT_TRUE(building);  // nothing is left to break it
    EXPECT_EQ(Alpha(*building), 1.0f);
}

class ProjectileFlightTest : public BombingRunTest {
protected:
    // A projectile from the real template, set off from `at` as its creator does.
    Projectile& Launch(glm::vec3 at) {
        const auto* shot = run.Engine().Resources().Load<engine::Template>("Templates/Projectile");
        engine::GameObject& object = run.Engine().Instantiate(*shot, at);
        auto& projectile = *object.GetComponent<Projectile>();
        // Construct hands over the data service, which holds the projectile speed, and has to come
        // before Initialize.
        projectile.Construct(run.Service<DataService>());
        projectile.Initialize();
        return projectile;
    }
    float Speed() { return run.Service<DataService>().PlanesSettings()->ProjectileMoveSpeed(); }
};

TEST_F(ProjectileFlightTest, FliesUpAtTheSettingsSpeedThroughOtherCollidersAndStopsAtTheFirstCar) {
    // A wall (no car) lies across the path at y 1.5, a parked car's box starts at y 2.5.
    engine::Handle<Projectile> shot(&Launch({0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(shot->MoveSpeed(), Speed());
    EXPECT_GT(Speed(), 0.0f);
    // Each frame lasts exactly one fixed step, so the distance can be counted: after step 5 the
    // projectile is at Speed() * 0.1. The 0.02 in the check relies on that being the fixed step.
    for (int step = 1; step <= 5; ++step) {
        run.Runner().StepFrame(run.Engine().Time().fixedDeltaTime);
        EXPECT_TRUE(
            Near(shot->GetTransform().Position(), {0.0f, Speed() * 0.02f * step, 0.0f}, 1e-4f))
            << step;
    }
    float lastY = 0.0f;
    bool passedWall = false;
    // The handle is tested before each pass because the projectile disappears during a step, and
    // the 400 frame limit ends the loop if it never hits anything.
    for (int frame = 0; frame < 400 && shot; ++frame) {
        // Read before stepping, so after the loop it holds the last height at which the projectile
        // still existed.
        lastY = shot->GetTransform().Position().y;
        passedWall = passedWall || lastY > 1.7f;
        EXPECT_NEAR(shot->GetTransform().Position().x, 0.0f, 1e-4f);
        run.Runner().Step();
    }
    EXPECT_TRUE(passedWall);
    EXPECT_FALSE(shot);
    EXPECT_GT(lastY, 2.2f);  // gone within a step of touching the car
    EXPECT_LT(lastY, 2.5f);
    ASSERT_NE(run.Engine().Find("Parked car"), nullptr);  // the car itself is left alone
}

}  // namespace
