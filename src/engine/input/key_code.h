#pragma once

#include <string_view>

namespace engine {

// Keys the game can ask about. Keys that have a character use its ASCII code (letters in
// lower case), so a settings file may name a key by number as well as by name.
// clang-format off
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Enter = 13,
    Escape = 27,
    Space = 32,
    Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Up = 256, Down, Left, Right,
    F1 = 260, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

// One past the largest key code: the size of a table indexed by key code.
inline constexpr int KeyCodeLimit = static_cast<int>(KeyCode::F12) + 1;

// Whether `value` is one of the key codes above (None excluded).
bool IsKeyCode(int value);

// The key named `name`, ignoring case: "R", "7", "F1", "Space", "Escape", "Enter" ("Return"),
// "Up", "Down", "Left", "Right" (also "UpArrow" …), or a key code's number ("114").
// Returns false and leaves `out` alone for anything else.
bool ParseEnumName(std::string_view name, KeyCode& out);

// The name ParseEnumName reads back ("R", "F1", "Space"); "None" for anything else.
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
