#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/storage/clock.h"
#include "game/util/argument_out_of_range.h"
#include "game/util/enum_tools.h"

namespace engine {
class Label;
}

namespace game {

// Stateless tools shared by the scene code.
namespace CommonTools {
// What the tools below share.
namespace detail {
template <class Action>
void Invoke(Action& action) {
    if constexpr (!std::is_null_pointer_v<std::decay_t<Action>>) {
        if constexpr (std::is_constructible_v<bool, Action&>)
            if (!static_cast<bool>(action)) return;
        action();
    }
}
}  // namespace detail

// Stores the local date and time in the key-value save file as the last quit time.
void SaveCurrentTime();
// The stored last quit time; nothing when none is stored or the text is not a date.
std::optional<engine::Clock::TimePoint> GetLastQuitGameTime();
// Seconds from the last quit until now, with the fraction; negative when the clock was set
// back since; 0 when no quit time is stored.
double GetQuitedGameSeconds();

// The one text form of quit times, whatever the device's regional settings:
// "MM/dd/yyyy HH:mm:ss" in local time, e.g. "03/07/2024 18:05:09".
std::string FormatDateTime(const engine::Clock::LocalDateTime& local);
std::optional<engine::Clock::LocalDateTime> ParseDateTime(std::string_view text);

// Reloads the active scene (its unloaded notification runs first).
void RestartScene();
// The main camera's visible area in world units as (height, width): x holds the height and
// y the width. Throws std::runtime_error "Camera isn't find" without a main camera.
glm::vec2 GetScreenValues();
// Whether the pointer's position is over an interface element that takes pointer input.
bool IsPointerOverUIObject();
// Whether exactly one pointer is down.
bool IsOnlyOneTouch();
// Counts the label's text from timerStart to timerEnd over `duration` seconds, as whole
// numbers (the running value truncated toward zero). The count stops with the label.
void CountdownInt(engine::Label& textLabel, int32_t timerStart, int32_t timerEnd, float duration);

inline int32_t BoolToInt(bool val) {
    return val ? 1 : 0;
}
inline bool IntToBool(int32_t val) {
    return val != 0;
}

// 0 .. maxValue - 1, from the shared generator.
int32_t GetRandomIndex(int32_t maxValue);
// min(amount, maxValue) distinct indices of 0 .. maxValue - 1 in random order, from a
// generator of their own (the shared sequence is not touched); empty for amount <= 0 or
// maxValue <= 0.
std::vector<int32_t> GetRandomIndexes(int32_t maxValue, int32_t amount);

// `func`'s object when `enumElement` names a value of E exactly (null without a func).
// Throws ArgumentOutOfRange for "enumElement" with "Resource is out of range" otherwise.
template <DescribedEnum E, class Func = std::nullptr_t>
engine::GameObject* GetObjectByEnumName(std::string_view enumElement, Func&& func = nullptr) {
    if (!EnumTools::Parse<E>(enumElement))
        throw ArgumentOutOfRange("enumElement", std::string(enumElement),
                                 "Resource is out of range");
    if constexpr (std::is_null_pointer_v<std::decay_t<Func>>) {
        return nullptr;
    } else {
        if constexpr (std::is_constructible_v<bool, Func&>)
            if (!static_cast<bool>(func)) return nullptr;
        return func();
    }
}
// Calls `action` with each value name of E, in the order of the values.
template <DescribedEnum E, class Action>
void EnumNamesLoopAction(Action&& action) {
    for (std::string_view name : EnumTools::Names<E>()) action(name);
}
// Calls `action` with each key of the dictionary, in its own order.
template <class Dictionary, class Action>
void DictionaryLoopAction(const Dictionary& dictionary, Action&& action) {
    for (const auto& entry : dictionary) action(entry.first);
}

// Fixed-step timers, called once per fixed step with the caller's accumulator.
// Looped: at maxValue fires and restarts from 0; then always adds one fixed step.
template <class Action = std::nullptr_t>
void TimerActionLooped(float& currentValue, float maxValue, Action&& action = nullptr) {
    if (currentValue >= maxValue) {
        detail::Invoke(action);
        currentValue = 0.0f;
    }
    currentValue += engine::Time::FixedDeltaTime();
}
// Once: adds one fixed step until maxValue is reached; from then on fires on every call
// until the caller resets the accumulator.
template <class Action = std::nullptr_t>
void TimerActionOnce(float& currentValue, float maxValue, Action&& action = nullptr) {
    if (currentValue < maxValue)
        currentValue += engine::Time::FixedDeltaTime();
    else
        detail::Invoke(action);
}
}  // namespace CommonTools

}  // namespace game
