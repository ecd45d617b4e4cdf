/*
 * Waits for the game-started event and, if the saved level is 0 at that moment, shows the hint and
 * starts listening for a drag. The first drag hides the hint and drops that listener, while the
 * game-started one stays.
 */
#include "game/gameplay/first_play_hint.h"

#include "engine/render/sprite_renderer.h"
#include "game/gameplay/swiper.h"
#include "game/gameplay/tutorial.h"
#include "game/persistence/save_load_service.h"
#include "game/ui/i_ui_service.h"

namespace game {

void FirstPlayHint::ReadFields(engine::FieldReader& r) {
    r.Field("_tutorial", _tutorial);
    r.Field("_swiper", _swiper);
}

void FirstPlayHint::Construct(IUIService& uiService, ISaveLoadService& saveLoadService) {
    _uiService = &uiService;
    _saveLoadService = &saveLoadService;
}

void FirstPlayHint::Start() {
    // Show and Hide use these pointers unchecked; they can only be reached through the
    // subscription made below, after all four are known to be set.
    if (!_tutorial || !_swiper || !_uiService || !_saveLoadService) return;
    _tutorial->Initialize();
    _gameStartedSubscription =
        _uiService->AddListener(UIEventType::GameStartedAction, [this](Hashtable*) {
            if (_saveLoadService->PlayerData().Level() == 0) Show();
        });
}

void FirstPlayHint::Show() {
    if (engine::SpriteRenderer* hand = _tutorial->Renderer())
        hand->SetColor(hand->GetColor().WithAlpha(1.0f));
    _tutorial->IsActive = true;
    _tutorial->BeginPlay();
    _dragSubscription = _swiper->Dragged.Subscribe([this] { Hide(); });
}

void FirstPlayHint::Hide() {
    if (!_tutorial->IsActive) return;
    _tutorial->Deactivate();
    // Removing a listener from inside its own call is safe for a signal.
    _dragSubscription.Reset();
}

void FirstPlayHint::OnDestroy() {
    // The drag listener captures this, so it must not outlive the object.
    _dragSubscription.Reset();
}

}  // namespace game
