#pragma once

// A level on the headless runner with its own empty data folder: the small "Level" scene of
// the gameplay fixtures, a scene of a suite's own, or the real "Game" scene. Every test that
// starts the game in its own process starts it through here.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/render/render_backend.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/scratch_folder.h"
#include "game/game.h"
#include "game/gameplay/attack.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/cars_mover.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_manager.h"
#include "game/ui/i_ui_service.h"
#include "platform/headless/headless_runner.h"

namespace support {

// What the mechanics looked like when a car was handed out of the pool: the spawner does that
// from its game-start listener, so this shows which listeners ran before it.
struct ProbeRecord {
    bool cameraMoving = false;
    bool groupMoving = false;
    game::AttackState attack = game::AttackState::None;
};

// The cars of the spawner's current column that are still in the scene.
inline std::vector<game::Car*> Column(const game::Cars& cars) {
    std::vector<game::Car*> column;
    for (const engine::Handle<game::Car>& car : cars.TempColumn())
        if (car) column.push_back(car.Get());
    return column;
}

inline std::vector<ProbeRecord>& ProbeLog() {
    static std::vector<ProbeRecord> log;
    return log;
}

// Sits on the fixture car template.
class ListenerProbe : public engine::Component {
public:
    void OnEnable() override {
        engine::Engine& e = GetGameObject().GetEngine();
        ProbeRecord r;
        if (auto* c = e.FindObjectOfType<game::CameraMover>()) r.cameraMoving = c->CanMove;
        if (auto* m = e.FindObjectOfType<game::CarsMover>()) r.groupMoving = m->CanMove;
        if (auto* a = e.FindObjectOfType<game::Attack>()) r.attack = a->State();
        ProbeLog().push_back(r);
    }
};

struct LevelOptions {
    std::filesystem::path root = SKYLOCK_FIXTURES_DIR "/gameplay";
    std::string scene = "Level";
    float frameTime = 1.0f / 60.0f;
    int screenWidth = 480;  // with the height, an aspect of 0.5
    int screenHeight = 960;
    std::optional<int> columnIndex;  // a saved formation index to start from (none: a new player)
    std::optional<int> level;        // a saved completed-level count to start from
    std::optional<std::string> gameConfig;  // the audio configuration file to start from
    // Changes to the scene file before it loads (the resources are then a copy of the root).
    std::function<void(nlohmann::json& scene)> edit;
    // Off: the scene waits for LoadScene(), so that a test can add systems or settings first.
    bool loadNow = true;
};

// The scene object of that name, searched through the children too.
inline nlohmann::json& SceneObject(nlohmann::json& scene, const std::string& name) {
    std::function<nlohmann::json*(nlohmann::json&)> find =
        [&](nlohmann::json& list) -> nlohmann::json* {
        for (auto& o : list) {
            if (o.value("name", "") == name) return &o;
            if (o.contains("children"))
                if (auto* found = find(o["children"])) return found;
        }
        return nullptr;
    };
    if (auto* found = find(scene["objects"])) return *found;
    throw std::runtime_error("no scene object " + name);
}

// The component of that type on the named scene object.
inline nlohmann::json& SceneComponent(nlohmann::json& scene, const std::string& object,
                                      const std::string& type) {
    for (auto& c : SceneObject(scene, object)["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error("no component " + type + " on " + object);
}

// The game's own resources and scene, on the suites' 480x960 screen or, with
// `defaultScreen`, on the engine's default one.
inline LevelOptions RealGame(bool defaultScreen = false) {
    LevelOptions o;
    o.root = SKYLOCK_RESOURCES_DIR;
    o.scene = "Game";
    if (defaultScreen) {
        o.screenWidth = engine::DefaultScreenWidth;
        o.screenHeight = engine::DefaultScreenHeight;
    }
    return o;
}

class LevelRun {
public:
    explicit LevelRun(LevelOptions options = {})
        : _options(std::move(options)),
          _root(EditedRoot(_options, _resources)),
          _runner(Headless(_options, _root)) {
        _previousFolder = engine::DataFolder::Path();
        engine::DataFolder::Set(folder.Path());
        game::SaveManager::Reset();
        ProbeLog().clear();
        if (_options.columnIndex || _options.level)
            WritePlayerData(_options.level.value_or(0), _options.columnIndex.value_or(0));
        if (_options.gameConfig) storagetest::Spit(folder / "GameConfig", *_options.gameConfig);
        game::InstallGame(Engine());
        Engine().Types().Component<ListenerProbe>("ListenerProbe");
        if (_options.loadNow) LoadScene();
    }
    ~LevelRun() {
        Engine().Shutdown();  // its quit hooks still write into this run's folder
        game::SaveManager::Reset();
        engine::DataFolder::Set(_previousFolder);
    }

    void LoadScene() { _runner.LoadScene(_options.scene); }
    engine::Engine& Engine() { return _runner.GetEngine(); }
    platform::HeadlessRunner& Runner() { return _runner; }
    engine::InputSystem& Input() { return *Engine().GetSystem<engine::InputSystem>(); }
    template <class T>
    T& Get() {
        T* t = Engine().FindAnyOfType<T>();
        if (!t) throw std::runtime_error("no such component in the scene");
        return *t;
    }
    template <class T>
    T& Service() {
        return Engine().SceneContainer()->Resolve<T>();
    }
    game::IUIService& UI() { return Service<game::IUIService>(); }
    game::PlayerData& Player() { return Service<game::ISaveLoadService>().PlayerData(); }

    // What the tap-to-play window does when the player taps.
    void StartGame() { UI().TriggerEvent(game::UIEventType::GameStartedAction); }
    // Stops both drifts, so that nothing moves unless a test moves it.
    void Freeze() {
        Get<game::CameraMover>().CanMove = false;
        Get<game::CarsMover>().CanMove = false;
    }

    // The player data file as written, or null when there is none.
    nlohmann::json SavedPlayerData() const {
        const std::string text = storagetest::Slurp(folder / "PlayerData");
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    void WritePlayerData(int level, int columnIndex) const {
        // As the game writes it, its members in the record's order.
        storagetest::Spit(
            folder / "PlayerData",
            nlohmann::ordered_json{{"_level", level}, {"_columnIndex", columnIndex}}.dump());
    }

    storagetest::ScratchFolder folder;

private:
    // The root itself, or an edited copy of it in `copy`.
    static std::filesystem::path EditedRoot(const LevelOptions& o,
                                            const storagetest::ScratchFolder& copy) {
        if (!o.edit) return o.root;
        std::filesystem::copy(o.root, copy.Path(), std::filesystem::copy_options::recursive);
        const std::filesystem::path file = copy.Path() / "Scenes" / (o.scene + ".json");
        nlohmann::json scene = nlohmann::json::parse(storagetest::Slurp(file));
        o.edit(scene);
        storagetest::Spit(file, scene.dump(1));
        return copy.Path();
    }
    static platform::HeadlessOptions Headless(const LevelOptions& o,
                                              const std::filesystem::path& root) {
        platform::HeadlessOptions h;
        h.resourcesRoot = root;
        h.frameTime = o.frameTime;
        h.screenWidth = o.screenWidth;
        h.screenHeight = o.screenHeight;
        return h;
    }

    LevelOptions _options;
    storagetest::ScratchFolder _resources;
    std::filesystem::path _root;
    std::filesystem::path _previousFolder;
    platform::HeadlessRunner _runner;
};

}  // namespace support
