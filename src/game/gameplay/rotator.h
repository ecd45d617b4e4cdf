#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace game {

// Spins its object about its local z axis, a full turn every `_duration` seconds.
class Rotator : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r) { r.Field("_duration", _duration); }
    void Start() override;
    void StopRotate();

private:
    float _duration = 2.0f;
};

}  // namespace game
