#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/input/key_code.h"

namespace game {

// Development keys: one restarts the level, the other toggles double speed.
class Helper : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Update() override {
        RestartScene();
        IncreaseSpeed();
    }
    void RestartScene();
    void IncreaseSpeed();

private:
    engine::KeyCode _restartKey = engine::KeyCode::R;
    engine::KeyCode _speed2xKey = engine::KeyCode::T;
    bool _isIncreased = false;
};

}  // namespace game
