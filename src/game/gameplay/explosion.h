#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace game {

class IPoolService;

// A burst where a target was: the fireball swells and fades, then the object goes back to
// its pool, or removes itself when it came from none.
class Explosion : public engine::Component {
public:
    static constexpr const char* PoolName = "Explosion";

    void ReadFields(engine::FieldReader& r);
    // An explosion made on its own plays as soon as it starts.
    void Start() override;
    // Plays the burst from the beginning where the object stands; at its end the object is
    // returned to `pool` under PoolName, or destroyed when `pool` is null.
    void Play(IPoolService* pool);

private:
    void Finish();

    IPoolService* _pool = nullptr;
    bool _played = false;
    float _duration = 0.6f;
    float _startScale = 0.5f;
    float _endScale = 1.2f;
};

}  // namespace game
