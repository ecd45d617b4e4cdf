/*
 * Tests two small tools: the state manager, which pairs a state with a flag telling whether its
 * entry action has run, and the enum tools, which give names, values, parsing and random picks for
 * enums declared from one list. The state test runs a tiny machine frame by frame and compares its
 * log. The enum tests use lists declared here as well as the game's own enums, including ones with
 * gaps between their values.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "game/services/entity_type.h"
#include "game/services/game_resource_type.h"
#include "game/services/state_manager.h"
#include "game/util/enum_tools.h"

using namespace game;

namespace statetest {

#define FORMATIONS(X) \
    X(One)            \
    X(TwoVertical) X(TwoHorizontal) X(Three) X(Four) X(Five) X(Six) X(Seven) X(Eight) X(Nine) X(Ten)
SKYLOCK_ENUM(Formation, FORMATIONS)

class Machine {
public:
#define MACHINE_STATES(X) X(Idle) X(Busy, 4)
    // Busy carries an explicit 4, so the enum has a gap and the tests can tell the number of
    // entries (2) from the largest value.
    SKYLOCK_MEMBER_ENUM(Phase, MACHINE_STATES)
};

}  // namespace statetest

namespace {

using statetest::Formation;
using Phase = statetest::Machine::Phase;

TEST(StateManager, EntryActionsRunOnceAfterEachChange) {
    StatePair<Phase> state;
    EXPECT_EQ(state, (StatePair<Phase>{Phase::Idle, false}));
    std::vector<std::string> log;
    // One frame of the machine: enter once, then work; Busy goes back to Busy once.
    int busyFrames = 0;
    const auto frame = [&] {
        switch (state.State) {
            case Phase::Idle:
                // The flag is passed by reference: the first call runs the action and sets it, and
                // later frames skip the action until a state change clears it.
                StateManager::EnterAction(state.IsEntered, [&] { log.push_back("enter Idle"); });
                log.push_back("Idle");
                StateManager::ChangeState(state, Phase::Busy);
                break;
            case Phase::Busy:
                StateManager::EnterAction(state.IsEntered, [&] { log.push_back("enter Busy"); });
                log.push_back("Busy");
                // Changing to the state already held still counts as a change and clears the flag,
                // so the next frame enters Busy again.
                if (++busyFrames == 2) StateManager::ChangeState(state, Phase::Busy);
                break;
        }
    };
    // Frame 1 enters Idle and moves on, frame 2 enters Busy, frame 3 works without entering and
    // changes Busy to Busy, and frame 4 enters once more. That gives the seven log lines below.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Idle", "Idle", "enter Busy", "Busy", "Busy",
                                             "enter Busy", "Busy"}));

    bool entered = false;
    StateManager::EnterAction(entered);
    EXPECT_TRUE(entered);
    std::function<void()> none;
    entered = false;
    StateManager::EnterAction(entered, none);  // an empty action is no action
    EXPECT_TRUE(entered);
}

TEST(EnumTools, DescriptionsFollowTheOneList) {
    // The static_asserts also prove that these calls work at compile time; a change that makes
    // them run-time only stops the build.
    static_assert(EnumTools::GetLength<Formation>() == 11);
    static_assert(EnumTools::GetName(Formation::TwoHorizontal) == "TwoHorizontal");
    static_assert(EnumTools::Parse<Phase>("Busy") == Phase::Busy);
    EXPECT_EQ(static_cast<int>(Phase::Busy), 4);
    EXPECT_EQ(EnumTools::GetLength<Phase>(), 2);
    EXPECT_EQ(EnumTools::GetLength<GameResourceType>(), 11);
    EXPECT_EQ(EnumTools::Values<GameResourceType>().back(), GameResourceType::None);
    EXPECT_EQ(static_cast<int>(GameResourceType::None), 100);
    EXPECT_EQ(EnumTools::GetName(GameResourceType::K_131), "K_131");
    EXPECT_EQ(EnumTools::Names<EntityType>()[2], "Cryper");
    // A value outside the list gives an empty name instead of failing.
    EXPECT_EQ(EnumTools::GetName(static_cast<EntityType>(42)), "");
    // Parsing is case sensitive: the listed name is "Cryper", so the lower-case form yields no
    // value.
    EXPECT_FALSE(EnumTools::Parse<EntityType>("cryper").has_value());
    EXPECT_FALSE(EnumTools::Parse<EntityType>("").has_value());
}

TEST(EnumTools, RandomValuesAreEquallyLikely) {
    engine::Random::Seed(3);
    std::map<Formation, int> counts;
    const int draws = 22000;
    for (int i = 0; i < draws; ++i) ++counts[EnumTools::GetRandom<Formation>()];
    ASSERT_EQ(counts.size(), 11u);
    for (auto& [value, count] : counts) {
        // 22000 draws over 11 values average 2000 each, so the limits allow ten percent either
        // way.
        EXPECT_GT(count, 1800) << EnumTools::GetName(value);
        EXPECT_LT(count, 2200) << EnumTools::GetName(value);
    }
    // Gaps between values do not skew the pick.
    std::map<GameResourceType, int> resources;
    for (int i = 0; i < 11000; ++i) ++resources[EnumTools::GetRandom<GameResourceType>()];
    EXPECT_EQ(resources.size(), 11u);
    // None has the value 100 but is one entry of eleven, so it is expected about 1000 times in
    // 11000 draws.
    EXPECT_GT(resources[GameResourceType::None], 850);
}

}  // namespace
