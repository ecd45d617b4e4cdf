#pragma once

namespace engine {

// The fixed step and the most steps one frame runs, unless an engine is configured otherwise.
inline constexpr float DefaultFixedDeltaTime = 0.02f;
inline constexpr int DefaultMaxFixedStepsPerFrame = 8;

// The engine's clocks. Scaled values follow the global time scale; unscaled ones follow the
// wall clock (or the fixed frame time of a headless run).
struct TimeState {
    float deltaTime = 0.0f;                        // scaled duration of the current frame
    float unscaledDeltaTime = 0.0f;                // real duration of the current frame
    float fixedDeltaTime = DefaultFixedDeltaTime;  // duration of one fixed step
    float timeScale = 1.0f;                        // survives scene loads
    double time = 0.0;                             // scaled seconds since start
    double unscaledTime = 0.0;                     // real seconds since start
    double fixedAccumulator = 0.0;                 // scaled time not yet consumed by fixed steps
    int maxFixedStepsPerFrame = DefaultMaxFixedStepsPerFrame;  // at most this many a frame
    int frameCount = 0;
    int fixedStepsThisFrame = 0;
    bool inFixedStep = false;
    bool paused = false;  // game time stands still (see Time::SetPaused)
};

// Shorthands for the current engine's clocks.
namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
double Now();
double UnscaledNow();
int FrameCount();
// While paused, game time stands still: frames pass no scaled time, no fixed step runs and
// tweens and delayed calls wait, real-time ones too, except those set to run while paused
// (a window shown over the paused game). The time scale is kept; loading a scene ends a pause.
bool IsPaused();
void SetPaused(bool paused);
}  // namespace Time

}  // namespace engine
