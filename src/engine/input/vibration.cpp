/*
 * Passes vibration requests to one replaceable platform callback, and ignores them while none is
 * set or the duration is not positive.
 */
#include "engine/input/vibration.h"

#include <utility>

namespace engine::Vibration {

namespace {

// Created on first use, so SetMotor works even during static initialization.
std::function<void(int)>& Motor() {
    static std::function<void(int)> motor;
    return motor;
}

}  // namespace

void Pulse(int milliseconds) {
    if (Motor() && milliseconds > 0) Motor()(milliseconds);
}

void SetMotor(std::function<void(int milliseconds)> motor) {
    Motor() = std::move(motor);
}

}  // namespace engine::Vibration
