/*
 * Translates key codes to and from text and decides which integers are key codes. Parsing tries a
 * single letter or digit first, then the word table, then a decimal number. KeyCodeName searches
 * the same table, so the name it gives for a key parses back to that key.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// Names that are not a single character; the first name of a key is the one KeyCodeName gives.
constexpr std::array<NamedKey, 26> WordNames{{
    {"Backspace", KeyCode::Backspace},
    {"Enter", KeyCode::Enter},
    {"Return", KeyCode::Enter},
    {"Escape", KeyCode::Escape},
    {"Esc", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Up", KeyCode::Up},
    {"UpArrow", KeyCode::Up},
    {"Down", KeyCode::Down},
    {"DownArrow", KeyCode::Down},
    {"Left", KeyCode::Left},
    {"LeftArrow", KeyCode::Left},
    {"Right", KeyCode::Right},
    {"RightArrow", KeyCode::Right},
    {"F1", KeyCode::F1},
    {"F2", KeyCode::F2},
    {"F3", KeyCode::F3},
    {"F4", KeyCode::F4},
    {"F5", KeyCode::F5},
    {"F6", KeyCode::F6},
    {"F7", KeyCode::F7},
    {"F8", KeyCode::F8},
    {"F9", KeyCode::F9},
    {"F10", KeyCode::F10},
    {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
}};

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char may hold.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Numbers in the gaps between keys are refused, such as 9 or 255, so a number inside the table's
// range is not necessarily a key.
bool IsKeyCode(int value) {
    const auto k = static_cast<KeyCode>(value);
    return k == KeyCode::Backspace || k == KeyCode::Enter || k == KeyCode::Escape ||
           k == KeyCode::Space || (value >= '0' && value <= '9') ||
           (value >= 'a' && value <= 'z') ||
           (value >= static_cast<int>(KeyCode::Up) && value <= static_cast<int>(KeyCode::Right)) ||
           (value >= static_cast<int>(KeyCode::F1) && value <= static_cast<int>(KeyCode::F12));
}

// The order settles what a lone digit means: "8" is Digit8, although 8 is also the code of
// Backspace, which "08" reaches through the number branch. "114" gives R, whose code is the
// character 'r'.
bool ParseEnumName(std::string_view name, KeyCode& out) {
    if (name.size() == 1) {
        const int ch = std::tolower(static_cast<unsigned char>(name[0]));
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
            out = static_cast<KeyCode>(ch);
            return true;
        }
    }
    for (const NamedKey& n : WordNames) {
        if (EqualsIgnoringCase(name, n.name)) {
            out = n.key;
            return true;
        }
    }
    // A key code's number, digits only (a single digit names the digit key above).
    if (name.size() > 1 && name.size() <= 4) {
        // Four digits at most keep the value within 9999, so the sum cannot overflow.
        int value = 0;
        for (char ch : name) {
            if (ch < '0' || ch > '9') return false;
            value = value * 10 + (ch - '0');
        }
        if (!IsKeyCode(value)) return false;
        out = static_cast<KeyCode>(value);
        return true;
    }
    return false;
}

// The views point into string literals, so they stay valid for the whole run and callers need not
// copy them.
std::string_view KeyCodeName(KeyCode key) {
    static constexpr std::string_view Digits = "0123456789";
    static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int value = static_cast<int>(key);
    if (value >= '0' && value <= '9') return Digits.substr(value - '0', 1);
    if (value >= 'a' && value <= 'z') return Letters.substr(value - 'a', 1);
    // The first match wins: Enter gives "Enter" because that entry stands before "Return".
    for (const NamedKey& n : WordNames)
        if (n.key == key) return n.name;
    return "None";
}

}  // namespace engine
