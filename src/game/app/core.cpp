/*
 * Runs one level from its wiring to its end window. Construct takes in the services, Awake sets up
 * the mechanics with them and opens the first windows, and the game-win event leads to Complete,
 * which books the result and saves it. The end window then opens at once, or later from Update
 * when a file copy is still going on. Scene unload and application quit both end in
 * QuitedCallback, which saves again. Construct has to run before Awake, because Awake uses the
 * service pointers without a null check.
 */
#include "game/app/core.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/storage/files.h"
#include "game/gameplay/attack.h"
#include "game/gameplay/bg.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car_cursor.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/star_rating.h"
#include "game/gameplay/tutorial.h"
#include "game/persistence/best_score.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/save_manager.h"
#include "game/persistence/stars.h"
#include "game/settings/data_service.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/hud_window.h"
#include "game/util/common_tools.h"

namespace game {

void Core::ReadFields(engine::FieldReader& r) {
    r.Field("_uiCanvas", _uiCanvas);
    r.Field("_cars", _cars);
    r.Field("_cameraMover", _cameraMover);
    r.Field("_bg", _bg);
    r.Field("_tutorial", _tutorial);
    r.Field("_attack", _attack);
    r.Field("_carCursor", _carCursor);
}

// Keeps plain pointers and owns none of the services, so they have to outlive this component. The
// canvas is handed over here, before Awake opens the first windows.
void Core::Construct(AssetService&, DataService& dataService, IUIService& uiService,
                     engine::Container& diContainer, ISaveLoadService& saveLoadService,
                     BestScoreStore& bestScore, StarsStore& stars) {
    _saveLoadService = &saveLoadService;
    _bestScore = &bestScore;
    _stars = &stars;
    _diContainer = &diContainer;
    _dataService = &dataService;
    _uiService = &uiService;
    _uiService->Initialize(UICanvas());
}

engine::Transform* Core::UICanvas() const {
    engine::GameObject* canvas = _uiCanvas.Get();
    return canvas ? &canvas->GetTransform() : nullptr;
}

// Each part is initialized before it is handed on: the cursor before the camera mover, and the
// mover before the cars and the attack. The handles are used unchecked, so the scene has to fill
// them.
void Core::Awake() {
    _dataService->CheckRecords();
    _bg->Construct(*_dataService);
    _bg->Initialize();
    _carCursor->Initialize(0.3f);
    _cameraMover->Initialize(_carCursor.Get());
    _cars->Initialize(this, nullptr, _cameraMover.Get());
    _attack->Construct(*_uiService);
    _attack->Initialize(_cameraMover.Get(), _carCursor.Get());
    InitializeUI();
    _unloadedSubscription = GetGameObject().GetEngine().Scenes().SceneUnloaded.Subscribe(
        [this](const engine::SceneInfo& s) { OnSceneUnloaded(s); });
}

void Core::OnDestroy() {
    _unloadedSubscription.Reset();
}

void Core::InitializeUI() {
    _uiService->OpenWindow(WindowType::TapToPlayWindow, true, false, true);
    _uiService->OpenWindow(WindowType::Pointer, true, false, true);
    // The handle is kept because Complete reads the level time from this window and OpenEndWindow
    // closes it.
    _hud = _uiService->OpenWindow(WindowType::HUD, true, false, false);
    _gameWinSubscription =
        _uiService->AddListener(UIEventType::GameWinAction, [this](Hashtable* p) { Complete(p); });
}

void Core::Complete(Hashtable*) {
    CanFail = false;
    PlayerData& player = _saveLoadService->PlayerData();
    // The spawner has heard the end first, so its numbers are final.
    LevelResult result;
    // With a stored level of 4, the result shows level 5, the stars are filed under 4, and the
    // saved level becomes 5. The stars therefore have to be offered before SetLevel.
    result.level = player.Level() + 1;
    result.targets = _cars->CarsDestroyed;
    result.points = _cars->DownedPlanesAmount;
    result.newBest = _bestScore->Offer(result.points);
    result.best = _bestScore->Points();
    // An empty handle or another window type gives null here, and the level time then counts as 0.
    const auto* hud = dynamic_cast<const HUDWindow*>(_hud.Get());
    result.offered = StarRating::OfferedPoints(hud ? hud->LevelTime() : 0.0f);
    result.stars = StarRating::StarsFor(result.points, result.offered);
    _stars->Offer(player.Level(), result.stars);
    result.starsInAll = _stars->Total();
    // Held at the largest level a save file may hold, so what is saved can always be read back.
    player.SetLevel(std::min(player.Level() + 1, PlayerData::MaxSavedValue));
    // Written at once: a game killed or a page dropped while the donations are offered keeps
    // the level it has just won.
    _saveLoadService->SavePlayerData();
    if (engine::Files::Copying()) {
        // The result is copied, since the local one ends with this call; Update opens the window
        // from the copy.
        _endWaiting = result;
        _endWaitedSeconds = 0.0f;
        return;
    }
    OpenEndWindow(result);
}

namespace {
// Shared by all Core objects and never set back, so it counts over the whole process.
int endWindowsOpened = 0;
}  // namespace

int Core::EndWindowsOpened() {
    return endWindowsOpened;
}

void Core::Update() {
    if (!_endWaiting) return;
    // Unscaled time keeps the wait running when the game's time is slowed or stopped.
    _endWaitedSeconds += GetGameObject().GetEngine().Time().unscaledDeltaTime;
    if (engine::Files::Copying() && _endWaitedSeconds < MaxSaveWaitSeconds) return;
    // Copied out before the reset destroys the stored value; the reset makes the window open once
    // per result.
    const LevelResult result = *_endWaiting;
    _endWaiting.reset();
    OpenEndWindow(result);
}

void Core::OpenEndWindow(const LevelResult& result) {
    // The end window takes the screen: the HUD's bar would show at the panel's corners.
    if (_hud) _uiService->CloseWindow(_hud.Get(), false);
    if (auto* end = dynamic_cast<DonatWindow*>(
            _uiService->OpenWindow(WindowType::DonatWindow, true, true, true))) {
        end->ShowResult(result);
        ++endWindowsOpened;
    }
}

void Core::OnSceneUnloaded(const engine::SceneInfo&) {
    QuitedCallback();
    _unloadedSubscription.Reset();
}

// Both a scene unload and an application quit lead here, so it can run more than once; each pass
// stores the time anew.
void Core::QuitedCallback() {
    CommonTools::SaveCurrentTime();
    SaveManager::SetString(SaveKey::SearchedCard, "None");
    _saveLoadService->SavePlayerData();
}

}  // namespace game
