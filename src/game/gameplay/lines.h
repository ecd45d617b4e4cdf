#pragma once

#include <stdexcept>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace game {

class RandomService;

// One vertical lane: its centre as an x offset from the centre of the view.
struct Line {
    bool IsEmpty = true;
    float Position = 0.0f;
};

// Divides the visible width into lanes and hands out free ones at random.
class Lines : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r) { r.Field("_linesAmount", _linesAmount); }
    void Construct(RandomService& randomService) { _randomService = &randomService; }
    void Initialize();
    // Appends the four lanes at −3, −1, 1 and 3 eighths-of-the-width units (for 4 lanes).
    void CreateLines();
    // Takes a random free lane. Throws std::logic_error when none is free: check
    // HaveAvailableLine first.
    Line& GetRandomAvailableLine();
    bool HaveAvailableLine() const;

    const std::vector<Line>& AllLines() const { return _lines; }
    void SetScreenWidth(float width) { _screenWidth = width; }

private:
    int _linesAmount = 4;
    std::vector<Line> _lines;
    float _screenWidth = 0.0f;
    RandomService* _randomService = nullptr;
};

}  // namespace game
