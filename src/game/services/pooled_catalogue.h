#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/template.h"

namespace game {

// A factory's templates by name, in the order they were listed; a template that could not be
// loaded is kept as a null entry.
using PooledCatalogue = std::vector<std::pair<std::string, const engine::Template*>>;

}  // namespace game
