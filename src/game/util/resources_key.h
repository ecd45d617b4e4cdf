#pragma once

#include <string>

namespace game::keys {

// A resource key text, among the utilities' key types.
class ResourcesKey {
public:
    ResourcesKey(std::string key) : _key(std::move(key)) {}
    ResourcesKey(const char* key) : _key(key) {}
    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

}  // namespace game::keys
