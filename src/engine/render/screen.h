#pragma once

namespace engine {

// The running engine's drawable area, in pixels (0 with no drawing backend installed).
namespace Screen {
int Width();
int Height();
}  // namespace Screen

}  // namespace engine
