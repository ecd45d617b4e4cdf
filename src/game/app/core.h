#pragma once
#include <optional>

#include "engine/core/object.h"
#include "engine/core/subscription.h"
#include "engine/core/transform.h"

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "game/ui/windows/donat_window.h"
#include "game/util/hashtable.h"

namespace engine {
class Container;
struct SceneInfo;
}  // namespace engine

namespace game {

class AssetService;
class BestScoreStore;
class StarsStore;
class Attack;
class BG;
class CameraMover;
class CarCursor;
class Cars;
class DataService;
class ISaveLoadService;
class IUIService;
class Tutorial;
class WindowBase;

// The level controller: wires the mechanics in a fixed order when the scene starts, completes
// the level when the countdown ends, and saves progress when the scene is unloaded or the
// application quits.
class Core : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(AssetService& assetService, DataService& dataService, IUIService& uiService,
                   engine::Container& diContainer, ISaveLoadService& saveLoadService,
                   BestScoreStore& bestScore, StarsStore& stars);
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { QuitedCallback(); }

    void InitializeUI();
    // How many end windows this run has opened (the browser's page is told of each).
    static int EndWindowsOpened();
    // The level-complete listener: raises the completed-level count, writes it to the player
    // file at once, offers the level's points to the best score and its stars to the stars
    // file, and opens the end window with the level's result above the donations, once the
    // save is safe (see Update).
    void Complete(Hashtable* param);
    // Opens the end window of a completed level once the level's save has reached the
    // platform's copy (in a browser, IndexedDB: a tab closed as the window shows keeps the
    // level), or after MaxSaveWaitSeconds when the copy does not answer.
    void Update() override;
    void OnSceneUnloaded(const engine::SceneInfo& scene);
    // Stores the quit time and "None" in the key-value file, then writes the player's progress
    // (the audio configuration is written only when the player changes a switch).
    void QuitedCallback();

    engine::Transform* UICanvas() const;
    bool CanFail = true;

private:
    engine::Handle<engine::GameObject> _uiCanvas;
    engine::Handle<Cars> _cars;
    engine::Handle<CameraMover> _cameraMover;
    engine::Handle<BG> _bg;
    engine::Handle<Tutorial> _tutorial;
    engine::Handle<Attack> _attack;
    engine::Handle<CarCursor> _carCursor;
    IUIService* _uiService = nullptr;
    DataService* _dataService = nullptr;
    engine::Container* _diContainer = nullptr;
    ISaveLoadService* _saveLoadService = nullptr;
    BestScoreStore* _bestScore = nullptr;
    StarsStore* _stars = nullptr;
    engine::Handle<WindowBase> _hud;
    // The result of the completed level whose end window waits for its save, if any.
    std::optional<LevelResult> _endWaiting;
    float _endWaitedSeconds = 0.0f;
    static constexpr float MaxSaveWaitSeconds = 5.0f;
    engine::Subscription _unloadedSubscription;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameWinSubscription;

    void OpenEndWindow(const LevelResult& result);
};

}  // namespace game
