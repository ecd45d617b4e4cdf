/*
 * Builds a run's summary from scene and UI events. Loading a scene finds its spawner and HUD and
 * subscribes to its events; the start of play opens a record, a win marks it completed, and the
 * unload fills in the final values and closes it. While a level is open its stored record is
 * incomplete, so the JSON is made from a copy filled with live values.
 */
#include "game/app/run_report.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/storage/files.h"
#include "engine/ui/label.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/star_rating.h"
#include "game/persistence/save_load_service.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/hud_window.h"
#include "game/util/saturating.h"

namespace game {

void RunReport::OnSceneLoaded() {
    _cars.Reset(_engine.FindObjectOfType<Cars>());
    _hud.Reset(_engine.FindObjectOfType<HUDWindow>());
    engine::Container* container = _engine.SceneContainer();
    if (!container || !container->IsBound<IUIService>()) return;
    IUIService& ui = container->Resolve<IUIService>();
    _gameStartedSubscription =
        ui.AddListener(UIEventType::GameStartedAction, [this](Hashtable*) { OnGameStarted(); });
    _gameWinSubscription =
        ui.AddListener(UIEventType::GameWinAction, [this](Hashtable*) { OnGameWon(); });
    // The counters restart with the scene, not with the start of play; Fill copies them into the
    // record.
    _carsDestroyed = 0;
    _destroyedPoints = 0;
    if (Cars* cars = _cars.Get())
        _carDestroyedSubscription = cars->CarDestroyed.Subscribe([this](int32_t points) {
            ++_carsDestroyed;
            _destroyedPoints = SaturatingAdd(_destroyedPoints, points);
        });
}

void RunReport::OnGameStarted() {
    // Level and levelTime are read once here and Fill leaves them alone. Without a save service or
    // HUD they stay 0.
    LevelRecord record;
    if (engine::Container* c = _engine.SceneContainer(); c && c->IsBound<ISaveLoadService>())
        record.level = c->Resolve<ISaveLoadService>().PlayerData().Level();
    if (const HUDWindow* hud = _hud.Get()) record.levelTime = hud->LevelTime();
    // The completed count lives in its own field, so dropping old records does not lower it.
    if (!_keepLevels) _levels.clear();
    _levels.push_back(std::move(record));
    _levelOpen = true;
}

void RunReport::OnGameWon() {
    // An open level means _levels is not empty, so back() is valid. A second win event in the same
    // level is ignored: two events still add 1.
    if (!_levelOpen || _levels.back().completed) return;
    _levels.back().completed = true;
    ++_levelsCompleted;
}

void RunReport::OnSceneUnloading() {
    CloseLevel();
}

void RunReport::CloseLevel() {
    if (!_levelOpen) return;
    // Clearing the flag makes a second close do nothing, and from here Json uses the stored record
    // as it is.
    _levelOpen = false;
    Fill(_levels.back());
}

void RunReport::Fill(LevelRecord& record) const {
    record.carsDestroyed = _carsDestroyed;
    record.destroyedPoints = _destroyedPoints;
    // Needs destroyedPoints from the line above and the levelTime taken at the start of play.
    record.stars =
        StarRating::StarsFor(record.destroyedPoints, StarRating::OfferedPoints(record.levelTime));
    // The score as the HUD shows it (the total it counts up to, when points were just added).
    if (const HUDWindow* hud = _hud.Get()) record.downedPlanes = hud->Score();
    // Emptied first so that filling a record twice does not list its formations twice.
    record.formations.clear();
    if (const Cars* cars = _cars.Get())
        for (CarsSchemeType scheme : cars->CreatedSchemes())
            record.formations.emplace_back(EnumTools::GetName(scheme));
}

std::string RunReport::ToJson(double wallSeconds) const {
    return Json(wallSeconds);
}

std::string RunReport::PlayJson() const {
    return Json(std::nullopt);
}

std::string RunReport::Json(std::optional<double> wallSeconds) const {
    // Records of a level still running are read live.
    std::vector<LevelRecord> levels = _levels;
    // Fills the copy only, so asking for the report in mid-level leaves the run's own records
    // untouched.
    if (_levelOpen && !levels.empty()) Fill(levels.back());
    // The ordered type keeps keys in insertion order, which fixes the text a replay compares.
    nlohmann::ordered_json out;
    out["levels"] = nlohmann::ordered_json::array();
    for (const LevelRecord& r : levels) {
        nlohmann::ordered_json l;
        l["level"] = r.level;
        l["level_time"] = r.levelTime;
        l["downed_planes"] = r.downedPlanes;
        l["cars_destroyed"] = r.carsDestroyed;
        l["destroyed_points"] = r.destroyedPoints;
        l["completed"] = r.completed;
        l["stars"] = r.stars;
        l["formations"] = r.formations;
        out["levels"].push_back(std::move(l));
    }
    out["levels_completed"] = _levelsCompleted;
    // Frames and game time are in PlayJson as well, so a replay must match them too; only
    // wall_seconds is left out.
    out["frames"] = _engine.Time().frameCount;
    out["game_seconds"] = _engine.Time().time;
    if (wallSeconds) out["wall_seconds"] = *wallSeconds;
    return out.dump();
}

bool RunReport::Write(const std::string& file, double wallSeconds) const {
    try {
        engine::Files::WriteTo(file, ToJson(wallSeconds) + "\n");
        return true;
    } catch (const engine::StorageError& e) {
        std::fprintf(stderr, "skylock: cannot write the report: %s\n", e.what());
        return false;
    }
}

}  // namespace game
