#pragma once

#include <functional>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace platform::web {

// Hands the finished run's report (the JSON of --report) and exit status to the page, as
// window.skylockReport and window.skylockExitStatus, and tells it with a "skylock-finished"
// event. The page's questions (ServeLevelQueries) have no answer from then on.
void PublishReport(const std::string& json, int exitStatus);

// Tells the page that the first frame is on the screen (window.skylockFirstFrame holds the
// moment, in milliseconds since the navigation began), with a "skylock-shown" event.
void FirstFrameShown();

// Tells the page that a level's end window is in the frame just drawn (window.skylockEndWindows
// counts them), with a "skylock-end-window" event dispatched before the frame reaches the
// screen.
void EndWindowShown();

// Hands the page a replay file: it keeps it as window.skylockReplay (bytes) with a
// "skylock-replay" event, and with `download` the browser saves it as skylock-<date>.replay.
void OfferReplay(const std::string& file, bool download);

// Makes the engine's vibrations buzz the phone, where its browser can (navigator.vibrate).
void InstallVibration();

// What the page may ask of the game and the engine from then on: whether a level is being
// played (`levelInPlay`), as Module._skylock_level_in_play(), and a pause of it, as when the
// player leaves the game, as Module._skylock_pause_level(). The page pauses the level when the
// phone is turned sideways or its back button is pressed, and judges the frame rate only
// while a level plays.
void ServeLevelQueries(engine::Engine& engine, std::function<bool()> levelInPlay);

// Tells the engine whether the browser asks for reduced motion (prefers-reduced-motion), the
// game's default until the player chooses.
void ReadMotionPreference();

}  // namespace platform::web
