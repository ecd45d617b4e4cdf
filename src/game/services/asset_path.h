#pragma once

namespace game {

// Resource-store paths the game loads from.
struct AssetPath {
    static constexpr const char* GlobalSettingsPath = "Settings/GlobalSettings";
    static constexpr const char* WindowsPath = "UI/Windows";
};

}  // namespace game
