#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A resource, scene or template file that cannot be used; the message names the file and,
// where there is one, the field.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
