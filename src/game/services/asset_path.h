#pragma once

namespace game {

// Resource-store paths the game loads from.
namespace AssetPath {
inline constexpr const char* GlobalSettingsPath = "Settings/GlobalSettings";
inline constexpr const char* WindowsPath = "UI/Windows";
}  // namespace AssetPath

}  // namespace game
