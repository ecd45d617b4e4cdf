#pragma once

namespace engine {
class Engine;
}

namespace game {

// The game's name: the window's title and the name of its folder in the user's data folder.
inline constexpr const char* ApplicationName = "skylock";

// Registers the game's component and asset types and its scenes with an engine whose
// modules are installed.
void InstallGame(engine::Engine& engine);

// Checks what the game scene needs and no scene object names, before it starts: a window
// template for each window the level opens, and the font of its labels. Throws
// engine::ResourceError naming the file (or the folder and what it lacks).
void CheckGameResources(engine::Engine& engine);

// Whether a level is being played: its countdown runs and no window is over it (not the start
// window, a pause or the end). What a platform asks before it pauses the game on the player's
// behalf, or judges the frame rate by steady play.
bool LevelInPlay(const engine::Engine& engine);

// One per folder of the game, each defined in that folder.
void RegisterAppTypes(engine::Engine& engine);
void RegisterSettingsTypes(engine::Engine& engine);
void RegisterServiceTypes(engine::Engine& engine);
void RegisterUiTypes(engine::Engine& engine);
void RegisterGameplayTypes(engine::Engine& engine);
void RegisterAudioTypes(engine::Engine& engine);

}  // namespace game
