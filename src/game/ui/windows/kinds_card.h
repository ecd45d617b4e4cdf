#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace engine {
class Font;
}

namespace game {

class ISaveLoadService;

// A small card on the title of a new player's first level: every kind of target the level
// sends, drawn as itself, with its name and its points in its colour ("Jeep +1 · Pickup +2 ·
// …"), so that the valuable targets are known before the first formation comes. From the
// second level on the card stays hidden.
class KindsCard : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(ISaveLoadService& saveLoadService) { _saveLoadService = &saveLoadService; }
    void Start() override;

    bool IsShown() const { return _shown; }
    // The kinds on the card, in the order the spawner lists them.
    int KindCount() const { return _kindCount; }

private:
    ISaveLoadService* _saveLoadService = nullptr;
    const engine::Font* _font = nullptr;
    float _nameSize = 40.0f;
    float _pointsSize = 48.0f;
    float _carHeight = 120.0f;  // reference pixels
    bool _shown = false;
    int _kindCount = 0;
};

}  // namespace game
