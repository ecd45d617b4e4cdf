/*
 * Checks how columns of cars are formed, counted and replaced. Starting the game creates a column
 * from the player's saved index; when its last car is removed, the next column follows after a
 * pause, and the index moves on and is saved until it stops at 11, from where formations are
 * random. Some tests go through StartGame to follow that cycle, while others call the Cars methods
 * directly to look at placement, the pool or the removal event. Time moves in frames of 0.05 s, so
 * waits are chosen a little longer than the delay they cover.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/resource_store.h"
#include "engine/render/sprite_renderer.h"
#include "game/settings/settings.h"
#include "game/util/hashtable.h"
#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;

namespace {

// Without a columnIndex the level starts as for a new player; a given value stands for the index
// saved earlier.
LevelOptions Frames(float frameTime, std::optional<int> columnIndex = std::nullopt) {
    LevelOptions o;
    o.frameTime = frameTime;
    o.columnIndex = columnIndex;
    return o;
}

glm::vec2 At(const Car* car) {
    const glm::vec3 p = car->GetTransform().Position();
    return {p.x, p.y};
}

// Takes the whole column out the way its cars leave it at the end of their fades.
void RemoveColumn(Cars& cars) {
    // Works on a copy because RemoveCar takes cars out of the column being walked. Explode comes
    // second since it destroys the car, which RemoveCar still needs.
    const std::vector<Car*> column = support::Column(cars);
    for (Car* car : column) {
        cars.RemoveCar(car);
        car->Explode();
    }
}

class CarsTest : public ::testing::Test {
protected:
    const CarSettings* Kind(const char* path) {
        return run.Engine().Resources().Load<CarSettings>(path);
    }
    LevelRun run{Frames(0.05f)};
    Cars& cars = run.Get<Cars>();
};

TEST_F(CarsTest, ANewPlayerMeetsOneAtTheOriginThenTwoVerticalWithTheIndexSaved) {
    EXPECT_TRUE(cars.TempColumn().empty());
    run.StartGame();
    ASSERT_EQ(cars.TempColumn().size(), 1u);
    // The group's box is still the empty box at the origin when the game starts.
    EXPECT_EQ(At(cars.TempColumn()[0].Get()), glm::vec2(0.0f));
    EXPECT_EQ(cars.CreatedSchemes(), std::vector<CarsSchemeType>{CarsSchemeType::One});
    EXPECT_EQ(run.Player().ColumnIndex(), 0);

    cars.TempColumn()[0]->GetDamage();
    run.Runner().StepSeconds(0.65f);  // the fades
    EXPECT_TRUE(cars.TempColumn().empty());
    // The car left at about 0.6 s and the pause lasts half a second, so by 1.2 s in all the next
    // column is there.
    run.Runner().StepSeconds(0.55f);  // the pause before the next column
    ASSERT_EQ(cars.TempColumn().size(), 2u);
    EXPECT_EQ(cars.CreatedSchemes().back(), CarsSchemeType::TwoVertical);
    // Centred in the group's box of the moment, and already turning with the group.
    const glm::vec2 centre =
        (At(cars.TempColumn()[0].Get()) + At(cars.TempColumn()[1].Get())) * 0.5f;
    const Borders& box = run.Get<CarsMover>().CarsBorders();
    // Shows that the box is no longer the empty one of the game start, so the four checks below
    // test a real range. The average of the two cars is the formation's centre, as their offsets
    // of -0.7 and 0.7 cancel out.
    EXPECT_GT(box.XBorder().MaxValue - box.XBorder().MinValue, 0.0f);
    EXPECT_GE(centre.x, box.XBorder().MinValue - 1e-4f);
    EXPECT_LE(centre.x, box.XBorder().MaxValue + 1e-4f);
    EXPECT_GE(centre.y, box.YBorder().MinValue - 1e-4f);
    EXPECT_LE(centre.y, box.YBorder().MaxValue + 1e-4f);
    run.Runner().Step();
    EXPECT_LT(cars.TempColumn()[0]->TrackRenderer()->GetColor().a, 1.0f);
    EXPECT_EQ(run.Player().ColumnIndex(), 1);
    // The default of -1 stands for a missing entry, so an index that was never written cannot
    // pass.
    EXPECT_EQ(run.SavedPlayerData().value("_columnIndex", -1), 1);  // written at once
}

TEST(CarsIndexTest, PastTheLastKindFormationsAreRandomAndTheIndexStopsAtEleven) {
    // Index 10 is the last fixed formation, Seven; one step further the index reaches 11 and the
    // choice becomes random.
    LevelRun run(Frames(0.05f, 10));
    Cars& cars = run.Get<Cars>();
    run.StartGame();
    EXPECT_EQ(cars.CreatedSchemes().back(), CarsSchemeType::Seven);  // the saved index, repeated
    EXPECT_EQ(run.Player().ColumnIndex(), 10);
    std::set<CarsSchemeType> seen;
    // Each pass clears the column and waits out the pause of half a second, giving twelve random
    // formations in a row.
    for (int column = 0; column < 12; ++column) {
        RemoveColumn(cars);
        run.Runner().StepSeconds(0.55f);
        EXPECT_EQ(run.Player().ColumnIndex(), 11);
        EXPECT_EQ(run.SavedPlayerData().value("_columnIndex", -1), 11);
        ASSERT_FALSE(cars.TempColumn().empty());
        seen.insert(cars.CreatedSchemes().back());
    }
    // At least three different kinds must turn up, which neither a repeated formation nor two
    // alternating ones would give.
    EXPECT_GT(seen.size(), 2u);
}

TEST(CarsIndexTest, AtElevenTheFirstColumnIsRandomAndTheIndexUnchanged) {
    LevelRun run(Frames(0.05f, 11));
    Cars& cars = run.Get<Cars>();
    run.StartGame();
    EXPECT_EQ(cars.CreatedSchemes().size(), 1u);
    EXPECT_FALSE(cars.TempColumn().empty());
    EXPECT_EQ(run.Player().ColumnIndex(), 11);
}

TEST(CarsIndexTest, ADamagedNegativeIndexStartsTheWalkAgainInsteadOfLeavingTheLevelEmpty) {
    // A negative index matches no formation, so it is treated as 0: One comes first, and the next
    // column is TwoVertical with index 1 saved.
    LevelRun run(Frames(0.05f, -3));
    Cars& cars = run.Get<Cars>();
    run.StartGame();
    ASSERT_EQ(cars.TempColumn().size(), 1u);
    EXPECT_EQ(cars.CreatedSchemes().back(), CarsSchemeType::One);
    EXPECT_EQ(run.Player().ColumnIndex(), 0);
    RemoveColumn(cars);
    run.Runner().StepSeconds(0.55f);
    EXPECT_EQ(cars.CreatedSchemes().back(), CarsSchemeType::TwoVertical);
    EXPECT_EQ(run.SavedPlayerData().value("_columnIndex", -1), 1);
}

// The spacing is one world unit, so offsets are added to the centre unscaled: around (2, 3),
// TwoVertical puts its cars at (2, 2.3) and (2, 3.7).
struct SchemeCase {
    CarsSchemeType scheme;
    std::vector<glm::vec2> offsets;  // in creation order, in spacing units
};

TEST_F(CarsTest, EveryFormationPlacesItsCarsInOrderAroundItsCentre) {
    const std::vector<SchemeCase> cases = {
        {CarsSchemeType::One, {{0, 0}}},
        {CarsSchemeType::TwoVertical, {{0, -0.7f}, {0, 0.7f}}},
        {CarsSchemeType::TwoHorizontal, {{-0.5f, 0}, {0.5f, 0}}},
        {CarsSchemeType::ThreeVertical, {{0, -1.5f}, {0, 0}, {0, 1.5f}}},
        {CarsSchemeType::ThreeHorizontal, {{-1, 0}, {0, 0}, {1, 0}}},
        {CarsSchemeType::ThreeTriangle, {{0, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}}},
        {CarsSchemeType::FourSquare, {{-0.5f, -0.7f}, {-0.5f, 0.7f}, {0.5f, -0.7f}, {0.5f, 0.7f}}},
        {CarsSchemeType::FourRhombus, {{-0.5f, 0}, {0, -1.5f}, {0.5f, 0}, {0, 1.5f}}},
        {CarsSchemeType::Five, {{-1, -1}, {-1, 1}, {0, 0}, {1, -1}, {1, 1}}},
        {CarsSchemeType::Six, {{1, -1.5f}, {-1, -1.5f}, {1, 0}, {-1, 0}, {1, 1.5f}, {-1, 1.5f}}},
        {CarsSchemeType::Seven, {{-1, -1}, {-1, 1}, {0, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}}},
    };
    const CarSettings* five = Kind("Settings/Cars/five");
    // Has to stop the test here, because a null kind is valid input that means a random kind for
    // each car, and the cases below would then check something else.
    ASSERT_NE(five, nullptr);
    // The group parent is off the origin and turned: placement is in world units all the same.
    cars.CarsParent()->SetPosition({-4.0f, 1.0f, 0.0f});
    // If offsets were applied in the parent's turned space, (1, 0) would land near (0.87, 0.5),
    // far outside the tolerance of 1e-5.
    cars.CarsParent()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    const glm::vec2 centre{2.0f, 3.0f};
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(std::string(EnumTools::GetName(c.scheme)));
        // Each call starts a new column, so the size below counts this formation alone, although
        // the cars of earlier cases were never removed.
        cars.CreateCarsByScheme(centre, c.scheme, five);
        ASSERT_EQ(cars.TempColumn().size(), c.offsets.size());
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const Car* car = cars.TempColumn()[i].Get();
            const glm::vec2 at = At(car);
            EXPECT_NEAR(at.x, centre.x + c.offsets[i].x, 1e-5f) << "car " << i;
            EXPECT_NEAR(at.y, centre.y + c.offsets[i].y, 1e-5f) << "car " << i;
            EXPECT_NEAR(car->GetTransform().Position().z, 0.0f, 1e-5f);
            EXPECT_EQ(car->carSettings, five);
            EXPECT_TRUE(car->GetGameObject().ActiveInHierarchy());
            EXPECT_EQ(car->GetTransform().Parent(), cars.CarsParent());
        }
    }
    // Without a kind each car gets one drawn from the scene's list (here only "one").
    cars.CreateCarsByScheme(centre, CarsSchemeType::Five, nullptr);
    for (const Car* car : support::Column(cars))
        EXPECT_EQ(car->carSettings, Kind("Settings/Cars/one"));
    // The formations run from 0 to 10, so 11 names none: the previous column is dropped and no car
    // is created.
    cars.CreateCarsByScheme(centre, static_cast<CarsSchemeType>(11), five);
    EXPECT_TRUE(cars.TempColumn().empty());
}

TEST_F(CarsTest, OnceThePoolsHundredCarsAreOutFurtherCarsAreMadeOnDemand) {
    // A set of pointers, so a car handed out twice while still in use would be counted once and
    // leave the total short.
    std::set<const Car*> out;
    for (int column = 0; column < 15; ++column) {
        cars.CreateCarsByScheme({0.0f, 0.0f}, CarsSchemeType::Seven, nullptr);
        for (const Car* car : support::Column(cars)) out.insert(car);
    }
    // 15 columns of 7 make 105 cars, five more than the pool holds.
    EXPECT_EQ(out.size(), 105u);
    for (const Car* car : out) EXPECT_TRUE(car->GetGameObject().ActiveInHierarchy());
    // Exploded cars are destroyed, not handed back to the pool.
    std::vector<engine::Handle<Car>> exploded(cars.TempColumn().begin(), cars.TempColumn().end());
    RemoveColumn(cars);
    run.Runner().Step();
    for (const auto& car : exploded) EXPECT_FALSE(car);
    cars.CreateCarsByScheme({0.0f, 0.0f}, CarsSchemeType::Seven, nullptr);
    EXPECT_EQ(cars.TempColumn().size(), 7u);
}

// Each raise carries a table of its own one entry, even after a listener wrote into the last
// (the one listener the game has reads the first value without looking at the key).
TEST_F(CarsTest, RemovalsAnnounceTheRunningTotalAtOnceEachInATableOfItsOwn) {
    std::vector<int32_t> totals;
    std::vector<size_t> entries;
    const engine::Subscription listening =
        run.UI().AddListener(UIEventType::CarRemovedAction, [&](Hashtable* t) {
            // A failed ASSERT only leaves this lambda, not the test; the comparisons of totals and
            // entries at the end then fail as well.
            ASSERT_NE(t, nullptr);
            entries.push_back(t->Count());
            const BoxedValue* v = t->Find("DownedPlanesAmount");
            ASSERT_TRUE(v && std::holds_alternative<int32_t>(*v));
            totals.push_back(std::get<int32_t>(*v));
            // Dirties the table on purpose: if the next raise reused it, its count would be 2
            // instead of 1.
            t->Set("SeenBy", std::string("a listener"));
        });
    cars.CreateCarsByScheme({0, 0}, CarsSchemeType::One, Kind("Settings/Cars/one"));
    // CreateCar adds to the current column instead of starting a new one, so RemoveColumn takes
    // out all three cars in this order.
    cars.CreateCar(Kind("Settings/Cars/five"), {3, 0});
    cars.CreateCar(Kind("Settings/Cars/one"), {6, 0});
    RemoveColumn(cars);
    // The total grows by the worth of the car's kind, not by one per car: 1, then 1 + 5 = 6, then
    // 6 + 1 = 7.
    EXPECT_EQ(totals, (std::vector<int32_t>{1, 6, 7}));
    EXPECT_EQ(entries, (std::vector<size_t>{1, 1, 1}));
    EXPECT_EQ(cars.DownedPlanesAmount, 7);
}

class NextColumnTest : public ::testing::TestWithParam<float> {};

TEST_P(NextColumnTest, ComesHalfASecondOfRealTimeAfterTheLastCarWhateverTheTimeScale) {
    LevelRun run(Frames(0.05f));
    Cars& cars = run.Get<Cars>();
    run.StartGame();
    int removed = 0;
    const engine::Subscription listening =
        run.UI().AddListener(UIEventType::CarRemovedAction, [&](Hashtable*) { ++removed; });
    // Set only after the game has started and before the column is removed, so the whole pause
    // runs under the tested scale.
    engine::Time::SetTimeScale(GetParam());
    RemoveColumn(cars);
    EXPECT_EQ(removed, 1);
    // 9 frames give 0.45 s and two more give 0.55 s, one frame either side of the half second.
    run.Runner().Step(9);  // 0.45 s
    EXPECT_TRUE(cars.TempColumn().empty());
    run.Runner().Step(2);  // 0.55 s
    EXPECT_EQ(cars.TempColumn().size(), 2u);
    // The time scale is static and would carry over into later tests. The checks above are
    // EXPECTs, which do not return on failure, so this line is still reached.
    engine::Time::SetTimeScale(1.0f);
}

// Measured in scaled time, the pause would never end at scale 0 and would be over after 0.25 s at
// scale 2, so both values would expose the wrong clock.
INSTANTIATE_TEST_SUITE_P(TimeScales, NextColumnTest, ::testing::Values(1.0f, 0.0f, 2.0f));

}  // namespace
