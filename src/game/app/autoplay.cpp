/*
 * Plays the game by itself by queuing pointer events for one simulated finger. OnSceneLoaded
 * resets the per-level state and finds the scene's objects and window service. After that,
 * OnFrameEnd takes the first step that applies: finish a tap, quit at the level limit, continue
 * past the donation window, resume from pause, press play, or steer. Steering keeps the finger
 * down and drags the view until the crosshair is on the nearest living car.
 */
#include "game/app/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/app/run_report.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/pause_window.h"
#include "game/ui/windows/tap_to_play_window.h"

namespace game {

namespace {
// Taps and steering share this pointer id, so a steering finger is lifted before the donation or
// pause button is tapped.
constexpr int FingerId = 0;
// How close (world units) the crosshair must be to a target's centre to hold still on it.
constexpr float HoldRadius = 0.1f;
// Seconds of real time to admire the donation window before continuing.
constexpr double DonationPause = 1.0;

// The point is the button's pivot on the screen, which is its middle when the pivot is centred;
// without a RectTransform it is the origin.
glm::vec2 ScreenCentreOf(const engine::Button& button) {
    if (auto* rect = button.GetGameObject().GetComponent<engine::RectTransform>())
        return rect->ScreenPosition();
    return {0, 0};
}

// An open window also has to be within 0.01 of full scale: 0.995 passes, 0.9 does not, so a button
// is not tapped while its window is still small.
bool FullyOpen(const WindowBase& window) {
    return window.IsWindowOpened() && std::abs(window.GetTransform().LocalScale().x - 1.0f) < 0.01f;
}
}  // namespace

Autoplay::Autoplay(engine::Engine& engine, const RunReport& report, int levelLimit)
    : _engine(engine), _report(report), _levelLimit(levelLimit) {}

void Autoplay::OnSceneLoaded() {
    _finger = Finger::Up;
    _tapFrames = 0;
    // Negative means the donation window has not been seen open in this scene.
    _donationSince = -1;
    _levelStarted = false;
    _levelWon = false;
    _cars.Reset(_engine.FindObjectOfType<Cars>());
    _camera.Reset(_engine.FindObjectOfType<CameraMover>());
    // Cleared before the early return, so in a scene without the service Window gives nullptr
    // instead of using an old pointer.
    _ui = nullptr;
    engine::Container* container = _engine.SceneContainer();
    if (!container || !container->IsBound<IUIService>()) return;
    IUIService& ui = container->Resolve<IUIService>();
    _ui = &ui;
    _gameStartedSubscription = ui.AddListener(UIEventType::GameStartedAction,
                                              [this](Hashtable*) { _levelStarted = true; });
    _gameWinSubscription =
        ui.AddListener(UIEventType::GameWinAction, [this](Hashtable*) { _levelWon = true; });
}

void Autoplay::OnSceneUnloading() {
    _ui = nullptr;  // the service goes with the scene's container
}

template <class W>
W* Autoplay::Window(WindowType type) const {
    return _ui ? dynamic_cast<W*>(_ui->FindWindow(type)) : nullptr;
}

void Autoplay::Tap(const engine::Button& button) {
    _tapAt = ScreenCentreOf(button);
    _input->QueuePointerDown(FingerId, _tapAt);
    // The next OnFrameEnd counts down to 1 and the one after reaches 0 and queues the up, so the
    // press lasts across frames.
    _tapFrames = 2;
}

void Autoplay::Lift() {
    // Does nothing to the input when the finger is already up, so it can be called freely.
    if (_finger == Finger::Down) _input->QueuePointerUp(FingerId, _fingerAt);
    _finger = Finger::Up;
}

void Autoplay::OnFrameEnd() {
    if (!_input) _input = _engine.GetSystem<engine::InputSystem>();
    if (!_input || !_engine.SceneContainer()) return;
    if (_tapFrames > 0) {
        if (--_tapFrames == 0) _input->QueuePointerUp(FingerId, _tapAt);
        // Nothing else is queued while a tap is held, which keeps its down and up together.
        return;
    }
    // A limit of 0 or less means playing on without end.
    if (_levelLimit > 0 && _report.LevelsCompleted() >= _levelLimit) {
        Lift();
        _engine.RequestQuit();
        return;
    }
    auto* donation = _levelWon ? Window<DonatWindow>(WindowType::DonatWindow) : nullptr;
    if (donation && donation->IsWindowOpened()) {
        Lift();
        // Unscaled time keeps running when game time is slowed or stopped. The start is stored
        // once, so the wait is not restarted each frame.
        if (_donationSince < 0) _donationSince = _engine.Time().unscaledTime;
        if (_engine.Time().unscaledTime - _donationSince >= DonationPause &&
            donation->ContinueButton())
            Tap(*donation->ContinueButton());
        return;
    }
    // The game pauses itself when its window loses focus; the player carries on.
    auto* pause = engine::Time::IsPaused() ? Window<PauseWindow>(WindowType::Pause) : nullptr;
    if (pause) {
        Lift();
        if (FullyOpen(*pause) && pause->ResumeButton()) Tap(*pause->ResumeButton());
        return;
    }
    auto* start = _levelStarted ? nullptr : Window<TapToPlayWindow>(WindowType::TapToPlayWindow);
    if (start && FullyOpen(*start)) {
        if (start->PlayButton()) Tap(*start->PlayButton());
        return;
    }
    Play();
}

// Picks the living car nearest to the crosshair in x and y, then presses the finger or drags it
// one step. Called again each frame, it follows a moving target and changes to a nearer one.
void Autoplay::Play() {
    Cars* cars = _cars.Get();
    CameraMover* camera = _camera.Get();
    if (!cars || !camera || !camera->CanMove) return;
    const glm::vec2 cursor = camera->CursorPosition();
    const Car* target = nullptr;
    float best = 0.0f;
    for (const engine::Handle<Car>& column : cars->TempColumn()) {
        const Car* car = column.Get();
        // A handle may be empty once its car is gone, so both cases are skipped.
        if (!car || car->IsKilled()) continue;
        const glm::vec3 p = car->GetTransform().Position();
        const float d = glm::length(glm::vec2(p.x, p.y) - cursor);
        if (!target || d < best) {
            target = car;
            best = d;
        }
    }
    if (_finger == Finger::Up) {
        // The finger rests on the lower middle of the screen, clear of the HUD's controls.
        _fingerAt = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f};
        _input->QueuePointerDown(FingerId, _fingerAt);
        _finger = Finger::Down;
        // The press gets a frame of its own; dragging starts with the next call.
        return;
    }
    // The finger stays down while it rests, so steering can go on without a new press.
    if (!target || best <= HoldRadius) return;
    const glm::vec3 p = target->GetTransform().Position();
    glm::vec2 step = glm::vec2(p.x, p.y) - cursor;
    // A drag moves the view by the finger's movement, clamped per event: never overshoot.
    const float c = camera->MaxSwiperMoveSpeed() / 50.0f;
    // Each axis is limited separately: with a maximum speed of 25, c is 0.5 and a step of (2,
    // -0.2) becomes (0.5, -0.2). A longer way is covered over several frames.
    step = glm::clamp(step, glm::vec2(-c), glm::vec2(c));
    _fingerAt += step;
    _input->QueuePointerMove(FingerId, _fingerAt);
}

}  // namespace game
