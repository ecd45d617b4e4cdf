/*
 * Plays the demo scene for ten seconds in two ways. One test steps it in process and, after each
 * step, compares the live buildings and shots with those of the step before, to count arrivals,
 * the most alive at once and the highest shot; the totals are judged after the loop. The other
 * test starts the built program through the shell and judges it by its exit code and the report it
 * writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/physics3d/rigidbody.h"
#include "engine/storage/scratch_folder.h"
#include "game/gameplay/building.h"
#include "game/gameplay/projectile.h"
#include "support/level_run.h"

using namespace game;
using support::LevelRun;

namespace {

support::LevelOptions Demo() {
    support::LevelOptions o = support::RealGame();
    o.scene = "Demo";
    return o;
}

TEST(DemoTest, TenSecondsOfTheDemoBombBuildingsShootTheTargetAndKeepTheMoonOnThePlanet) {
    LevelRun run(Demo());
    engine::Engine& e = run.Engine();
    engine::Rigidbody& moon = *e.Find("Moon")->GetComponent<engine::Rigidbody>();
    const glm::vec3 planet = e.Find("Planet")->GetTransform().Position();
    const float startDistance = glm::length(moon.Position() - planet);
    engine::Transform& reticle = e.Find("Spinning reticle")->GetTransform();

    // Counted as they appear: a new object may take the place of a destroyed one in memory.
    std::vector<Building*> buildingsBefore;
    std::vector<Projectile*> shotsBefore;
    int buildings = 0, shots = 0;
    size_t mostBuildings = 0, mostShots = 0;
    float highestShot = -100.0f;
    std::set<float> reticleAngles;
    while (e.Time().time < 10.0) {
        run.Runner().Step();
        std::vector<Building*> b;
        std::vector<Projectile*> p;
        e.FindObjectsOfType(b);
        e.FindObjectsOfType(p);
        // An object counts as new when its pointer was not in the previous step's list. One that
        // lives for 60 steps adds 1 at its first step and 0 at the 59 others.
        for (Building* x : b)
            buildings += std::find(buildingsBefore.begin(), buildingsBefore.end(), x) ==
                         buildingsBefore.end();
        for (Projectile* x : p)
            shots += std::find(shotsBefore.begin(), shotsBefore.end(), x) == shotsBefore.end();
        buildingsBefore = b;
        shotsBefore = p;
        mostBuildings = std::max(mostBuildings, b.size());
        mostShots = std::max(mostShots, p.size());
        for (const Projectile* s : p)
            highestShot = std::max(highestShot, s->GetTransform().Position().y);
        // The set keeps distinct angles only, so a reticle that stood still would leave a single
        // entry.
        reticleAngles.insert(reticle.LocalEulerAngles().z);
    }
    // A building goes up, is bombed 1 s later, and the next one follows 2.5 s after the bomb:
    // at 0, 3.5 and 7 s. Each is gone before the next.
    EXPECT_EQ(buildings, 3);
    EXPECT_EQ(mostBuildings, 1u);
    EXPECT_EQ(shots, 4);  // at 2, 4, 6 and 8 s, each stopped by the parked target
    EXPECT_LE(mostShots, 2u);
    EXPECT_LT(highestShot, 3.2f);
    EXPECT_NE(e.Find("Parked target"), nullptr);
    EXPECT_GT(reticleAngles.size(), 100u);
    const glm::vec3 fromPlanet = moon.Position() - planet;
    EXPECT_LT(glm::length(fromPlanet), startDistance - 0.5f);  // fallen onto the planet
    // Both vectors have length 1, so a dot product of 1 means that the moon's own up axis points
    // straight away from the planet.
    EXPECT_NEAR(glm::dot(moon.Rotation() * glm::vec3(0, 1, 0), glm::normalize(fromPlanet)), 1.0f,
                1e-3f);
}

TEST(DemoTest, TheProgramPlaysTheDemoHeadlessForTenSeconds) {
    storagetest::ScratchFolder data;
    const std::string report = (data / "report.json").string();
    // The single quotes keep a path with spaces together as one shell argument.
    const std::string command = std::string("'") + SKYLOCK_BINARY +
                                "' --headless --demo Demo --max-seconds 10 --data-dir '" +
                                data.Path().string() + "' --report '" + report + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = storagetest::Slurp(report);
    // Ten seconds at 60 frames a second make 600 frames.
    EXPECT_NE(text.find("\"frames\":600"), std::string::npos) << text;
}

}  // namespace
