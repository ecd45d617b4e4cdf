/*
 * Reads and sets the clocks of the current engine; no state is kept here, so the results change
 * with whichever engine is current.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine::Time {

float DeltaTime() {
    auto& t = Engine::Current().Time();
    // Code called from a fixed step gets the step's length, so it can scale by one function in
    // both places.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float UnscaledDeltaTime() {
    return Engine::Current().Time().unscaledDeltaTime;
}
float FixedDeltaTime() {
    return Engine::Current().Time().fixedDeltaTime;
}
float TimeScale() {
    return Engine::Current().Time().timeScale;
}
void SetTimeScale(float scale) {
    // Negative scales become 0: -0.5 is stored as 0.
    Engine::Current().Time().timeScale = scale < 0 ? 0 : scale;
}
double Now() {
    return Engine::Current().Time().time;
}
double UnscaledNow() {
    return Engine::Current().Time().unscaledTime;
}
int FrameCount() {
    return Engine::Current().Time().frameCount;
}
bool IsPaused() {
    return Engine::Current().Time().paused;
}
void SetPaused(bool paused) {
    Engine::Current().Time().paused = paused;
}

}  // namespace engine::Time
