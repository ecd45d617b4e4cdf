#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/persistence/save_key.h"
#include "game/persistence/xml_save.h"

namespace game {

// The game's door to the key-value save file. The store behind it is made on first use, in the
// data folder in use then, and lives for the rest of the run. Every read loads the file first;
// a key that is absent, or whose text does not convert, gives the caller's default.
class SaveManager {
public:
    static void SetInt(SaveKey key, int32_t value, bool isCleared = true);
    static int32_t GetInt(SaveKey key, int32_t defaultValue = 0);
    static void SetFloat(SaveKey key, float value);
    static float GetFloat(SaveKey key, float defaultValue = 0.0f);
    static void SetString(SaveKey key, std::string_view value);
    static std::string GetString(SaveKey key, std::string_view defaultValue = "");
    static void SetBool(SaveKey key, bool value);
    static bool GetBool(SaveKey key, bool defaultValue = false);
    static void DeleteSave();

    // Drops the store, so that the next operation makes a new one over the data folder in use
    // then (for tests that switch folders).
    static void Reset();

private:
    static ISave& Saver();
    static std::unique_ptr<ISave>& Slot();
    // The cleared text under `key` after loading, or nothing when the key is absent.
    static const std::string* Stored(SaveKey key, std::string& buffer);
};

}  // namespace game
