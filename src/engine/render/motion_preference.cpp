/*
 * Keeps one process-wide flag, false until the setter is called, which the getter returns
 * unchanged.
 */
#include "engine/render/motion_preference.h"

namespace engine::MotionPreference {

namespace {
bool systemPrefersReduced = false;
}

bool SystemPrefersReduced() {
    return systemPrefersReduced;
}

void SetSystemPrefersReduced(bool reduced) {
    systemPrefersReduced = reduced;
}

}  // namespace engine::MotionPreference
