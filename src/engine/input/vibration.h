#pragma once

#include <functional>

namespace engine {

// A short buzz of the device in the player's hand, where it has a motor and the platform can
// reach it (a phone's browser); elsewhere nothing happens.
namespace Vibration {

// Buzzes for `milliseconds` through the platform's motor, if one was set.
void Pulse(int milliseconds);
// Sets the platform's motor; empty: none.
void SetMotor(std::function<void(int milliseconds)> motor);

}  // namespace Vibration
}  // namespace engine
