#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class FieldReader;
class Image;
class Sprite;
}  // namespace engine

namespace game {

// A level's stars as a bar: it fills with the share of the level's offer the player has
// destroyed, and a mark on it for each star, where that star's share lies, turns gold once
// the points reach it. The gap between the fill and the next grey mark is what is left to do
// for the next star. Used by the HUD while a level runs and by the end window.
class StarProgress : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Awake() override;

    // The points the level offers; the marks are placed by it.
    void SetOffered(int32_t offered);
    // Shows the level's points so far.
    void Show(int32_t points);

    int Stars() const { return _stars; }
    float Fill() const;

private:
    engine::Image* _fill = nullptr;           // fills from the left with the points' share
    std::vector<engine::Image*> _marks;       // one a star, first to third
    const engine::Sprite* _earned = nullptr;  // a mark whose star is earned
    const engine::Sprite* _notYet = nullptr;  // one still ahead
    int32_t _offered = 0;
    int32_t _points = 0;
    int _stars = 0;
};

}  // namespace game
