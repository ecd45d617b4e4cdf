#pragma once

namespace engine {

// Whether the player's system asks for less motion on the screen (a browser's
// prefers-reduced-motion), as the platform found it when the program started; false where
// the platform cannot tell.
namespace MotionPreference {

bool SystemPrefersReduced();
void SetSystemPrefersReduced(bool reduced);

}  // namespace MotionPreference
}  // namespace engine
