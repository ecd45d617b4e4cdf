/*
 * Polls two configurable keys: one restarts the scene, the other flips the time scale between 1
 * and 2.
 */
#include "game/app/helper.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/util/common_tools.h"

namespace game {

void Helper::ReadFields(engine::FieldReader& r) {
    r.Field("_restartKey", _restartKey);
    r.Field("_speed2xKey", _speed2xKey);
}

void Helper::RestartScene() {
    if (engine::Input::GetKeyDown(_restartKey)) CommonTools::RestartScene();
}

void Helper::IncreaseSpeed() {
    if (!engine::Input::GetKeyDown(_speed2xKey)) return;
    // The flag is read before it flips: false sets 2, the next press sets 1.
    engine::Time::SetTimeScale(_isIncreased ? 1.0f : 2.0f);
    _isIncreased = !_isIncreased;
}

}  // namespace game
