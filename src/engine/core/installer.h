#pragma once

namespace engine {

class Container;

// A scene component that declares bindings. When a scene loads, the container calls every
// installer of the scene before it injects anything.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
