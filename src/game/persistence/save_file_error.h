#pragma once

#include <cstddef>
#include <stdexcept>

namespace game {

// The longest save file that is read at all: the game's own are a few hundred bytes, and a file
// far beyond that is no save of ours (it is kept aside like any other bad file).
constexpr size_t MaxSaveFileBytes = size_t{1} << 20;

// A save file that exists but does not hold what it should; the message names the file.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
