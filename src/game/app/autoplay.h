#pragma once

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"
#include "game/ui/ui_types.h"

namespace engine {
class Button;
class Engine;
class InputSystem;
}  // namespace engine

namespace game {

class CameraMover;
class Cars;
class IUIService;
class RunReport;

// A built-in player. It plays the real game through the same pointer events a finger gives:
// it taps the play button where it is on the screen, holds a finger on the swipe surface and
// drags so that the crosshair rests on a live target until the lock fires, then moves on; at
// the end of a level it lifts the finger and presses continue. With a level limit it asks the
// engine to quit once that many levels are complete.
class Autoplay : public engine::EngineSystem {
public:
    Autoplay(engine::Engine& engine, const RunReport& report, int levelLimit);

    // Decides this frame's touches; they reach the game at the next frame's input phase.
    void OnFrameEnd() override;
    void OnSceneLoaded() override;
    void OnSceneUnloading() override;

private:
    enum class Finger { Up, Down };
    // The scene's window of the type, or null.
    template <class W>
    W* Window(WindowType type) const;
    void Tap(const engine::Button& button);
    void Play();
    void Lift();

    engine::Engine& _engine;
    const RunReport& _report;
    int _levelLimit;
    engine::InputSystem* _input = nullptr;
    Finger _finger = Finger::Up;
    glm::vec2 _fingerAt{0.0f};
    int _tapFrames = 0;  // frames left until a tap's release
    glm::vec2 _tapAt{0.0f};
    double _donationSince = -1;  // when the donation window was first seen
    bool _levelStarted = false;  // play was tapped in this scene
    bool _levelWon = false;      // the countdown ended in this scene
    // What it plays, found once as the scene loads; the windows come from the scene's
    // interface service, which knows them by type.
    engine::Handle<Cars> _cars;
    engine::Handle<CameraMover> _camera;
    IUIService* _ui = nullptr;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
    engine::Subscription _gameWinSubscription;
};

}  // namespace game
