#pragma once

namespace engine {
class Collider3D;
}

namespace game {

// Receives the trigger events a SimpleObserver relays.
class ITriggable {
public:
    virtual ~ITriggable() = default;
    virtual void TriggerEnter(engine::Collider3D& other) = 0;
    virtual void TriggerExit(engine::Collider3D& other) = 0;
};

}  // namespace game
