#pragma once

#include <functional>
#include <string>

#include "engine/tween/tweens.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// Label tools of the HUD: the two countdown tweens and compact amounts.
namespace UITools {
// The suffixes of thousands, millions, billions and trillions.
inline constexpr const char* AmountSuffixes[5] = {"", "K", "M", "B", "T"};

// Counts the label down from timerStart to timerEnd over `duration` (linear), showing the
// whole part of the value; runs `action` when done.
engine::Tween CountdownTimer(engine::Label& label, int timerStart, int timerEnd, float duration,
                             std::function<void()> action);
// Drains the image's fill from its current value to 0 over `fillingDuration` (linear).
engine::Tween CountdownProgress(engine::Image& image, float fillingDuration,
                                std::function<void()> action);
// 999 → "999", 1250 → "1.2K", 15 500 000 → "15.5M", 999 960 → "1000K".
std::string FormatAmount(float digit);
void UpdateText(engine::Label& label, const std::string& message);
void UpdateText(engine::Label& label, int message, bool withRound);
}  // namespace UITools

}  // namespace game
