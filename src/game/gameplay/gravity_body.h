#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/gameplay/gravity_attractor.h"

namespace engine {
class Rigidbody;
}

namespace game {

// The body side: no engine gravity, rotation frozen, pulled by its attractor every fixed step
// while attraction is on.
class GravityBody : public engine::Component {
public:
    void Construct(GravityAttractor& gravityAttractor) { _planetGravity.Reset(&gravityAttractor); }
    void Awake() override;
    void Init();
    void FixedUpdate() override;
    void ChangeAttractActivation(bool isActive) { _shouldAttract = isActive; }
    bool IsAttractActive() const { return _shouldAttract; }

private:
    // The scene may destroy its planet before its bodies: they then drift on unpulled.
    engine::Handle<GravityAttractor> _planetGravity;
    engine::Rigidbody* _rb = nullptr;
    bool _shouldAttract = true;
};

}  // namespace game
