#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"

namespace engine {
class Engine;
}

namespace game {

class Cars;
class HUDWindow;

// What one level of a run looked like.
struct LevelRecord {
    int level = 0;           // the completed-level count when the level started
    float levelTime = 0.0f;  // the countdown's length
    int downedPlanes = 0;    // the score the HUD showed last
    int carsDestroyed = 0;
    int destroyedPoints = 0;  // the points of the cars destroyed, summed car by car
    bool completed = false;
    int stars = 0;  // 0 to 3: what the destroyed points earn against the level's offer
    std::vector<std::string> formations;  // the scheme of every column, in order
};

// Watches a run and writes its summary: the levels played, how many were completed, frames
// and time. Levels are counted from the tap on play to the scene's unload.
class RunReport : public engine::EngineSystem {
public:
    // Without `keepLevels` only the running level's record is kept: a long run that writes no
    // report does not hold a record of every level it played.
    explicit RunReport(engine::Engine& engine, bool keepLevels = true)
        : _engine(engine), _keepLevels(keepLevels) {}

    void OnSceneLoaded() override;
    void OnSceneUnloading() override;

    int LevelsCompleted() const { return _levelsCompleted; }
    const std::vector<LevelRecord>& Levels() const { return _levels; }
    // The report as JSON (see the README): levels, levels_completed, frames, game_seconds,
    // wall_seconds.
    std::string ToJson(double wallSeconds) const;
    // The report without wall_seconds: what a replay of the run must give again.
    std::string PlayJson() const;
    // Writes the report (atomically to a regular file, through a FIFO or a device, never over
    // anything else); false (and a message on stderr) when it cannot.
    bool Write(const std::string& file, double wallSeconds) const;

private:
    void OnGameStarted();
    void OnGameWon();
    void CloseLevel();
    std::string Json(std::optional<double> wallSeconds) const;
    // Reads the running level's live values into `record`.
    void Fill(LevelRecord& record) const;

    engine::Engine& _engine;
    // The scene's spawner and HUD, found as it loads (the HUD is made as the scene wakes).
    engine::Handle<Cars> _cars;
    engine::Handle<HUDWindow> _hud;
    bool _keepLevels;
    std::vector<LevelRecord> _levels;
    bool _levelOpen = false;
    int _levelsCompleted = 0;
    int _carsDestroyed = 0;
    int _destroyedPoints = 0;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
    engine::Subscription _gameWinSubscription;
    engine::Subscription _carDestroyedSubscription;
};

}  // namespace game
