#pragma once

#include "engine/core/component.h"
#include "game/gameplay/i_triggable.h"

namespace engine {
class Collider3D;
}

namespace game {

// Relays its trigger's enter and leave events to an owner.
class SimpleObserver : public engine::Component {
public:
    void Setup(ITriggable* parent) { _parent = parent; }
    void OnTriggerEnter(engine::Collider3D& other) override {
        if (_parent) _parent->TriggerEnter(other);
    }
    void OnTriggerExit(engine::Collider3D& other) override {
        if (_parent) _parent->TriggerExit(other);
    }

private:
    ITriggable* _parent = nullptr;
};

}  // namespace game
