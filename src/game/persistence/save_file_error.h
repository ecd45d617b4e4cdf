#pragma once

#include <stdexcept>

namespace game {

// A save file that exists but does not hold what it should; the message names the file.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
