/*
 * Checks how lanes are laid out and handed out. The fixture's scene is edited before the run so
 * that the view has a known width and the lane amount varies. The test then creates the lanes,
 * takes them until none is free, expects an exception for one more, gives one back and finally
 * adds a second set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gameplay/lines.h"
#include "support/level_run.h"

using namespace game;
using support::LevelOptions;
using support::LevelRun;
using support::SceneComponent;

namespace {

struct LanesCase {
    int amount;
    std::vector<float> positions;
};

// A view 8 units wide (orthographic size 8, aspect 0.5) divided into `amount` lanes.
LevelOptions Lanes(int amount) {
    LevelOptions o;
    // Captures the amount by value, because the lambda outlives this function's parameter.
    o.edit = [=](nlohmann::json& scene) {
        SceneComponent(scene, "Main camera", "Camera")["orthographicSize"] = 8.0;
        SceneComponent(scene, "Lanes", "Lines")["_linesAmount"] = amount;
    };
    return o;
}

TEST(LanesTest, FourLanesEachHandedOutOnceThenAClearRefusal) {
    // The amount sets the lane width, not the number of lanes, which is four in both cases. Lane i
    // lies at (i - 1.5) * 8 / amount: with 2 lanes the width is 4, so the first is at -1.5 * 4 =
    // -6.
    const LanesCase cases[] = {
        {4, {-3.0f, -1.0f, 1.0f, 3.0f}},
        {2, {-6.0f, -2.0f, 2.0f, 6.0f}},  // two of them outside the view
    };
    for (const LanesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " lanes");
        LevelRun run(Lanes(c.amount));
        Lines& lines = run.Get<Lines>();
        lines.Initialize();
        EXPECT_TRUE(lines.AllLines().empty());
        EXPECT_FALSE(lines.HaveAvailableLine());
        lines.CreateLines();
        ASSERT_EQ(lines.AllLines().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(lines.AllLines()[i].Position, c.positions[i]);
            EXPECT_TRUE(lines.AllLines()[i].IsEmpty);
        }
        std::vector<float> taken;
        while (lines.HaveAvailableLine()) {
            Line& line = lines.GetRandomAvailableLine();
            EXPECT_FALSE(line.IsEmpty);
            taken.push_back(line.Position);
            // Ends the loop if lanes never run out, as would happen if a taken lane stayed free.
            ASSERT_LE(taken.size(), 4u);
        }
        // The lanes come in random order, so they are sorted before the comparison.
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(taken, c.positions);
        EXPECT_THROW(
            {
                try {
                    lines.GetRandomAvailableLine();
                } catch (const std::logic_error& e) {
                    EXPECT_NE(std::string(e.what()).find("no free lane"), std::string::npos);
                    // Rethrown so that the outer check still sees the exception and its type after
                    // the message has been read.
                    throw;
                }
            },
            std::logic_error);
        // A lane given back is the only one handed out next.
        const_cast<Line&>(lines.AllLines()[2]).IsEmpty = true;
        EXPECT_FLOAT_EQ(lines.GetRandomAvailableLine().Position, c.positions[2]);
        // The new lanes are appended and repeat the same positions, so index 7 matches index 3.
        // The older four are all taken at this point, so a free lane can only be a new one.
        lines.CreateLines();  // four more, free
        ASSERT_EQ(lines.AllLines().size(), 8u);
        EXPECT_FLOAT_EQ(lines.AllLines()[7].Position, c.positions[3]);
        EXPECT_TRUE(lines.HaveAvailableLine());
    }
}

}  // namespace
