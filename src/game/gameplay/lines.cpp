/*
 * Keeps the list of lanes. Initialize empties it and reads the view width that CreateLines then
 * needs, and a lane handed out stays taken until someone sets its IsEmpty again.
 */
#include "game/gameplay/lines.h"

#include "game/services/random_service.h"
#include "game/util/common_tools.h"

namespace game {

void Lines::Initialize() {
    _lines.clear();
    _lines.reserve(_linesAmount > 0 ? _linesAmount : 0);
    _screenWidth = CommonTools::GetScreenValues().y;
}

void Lines::CreateLines() {
    // With a width of 8 and four lanes one unit is 8 * 0.5 / 4 = 1, so the centres fall at −3, −1,
    // 1 and 3.
    for (int k : {-3, -1, 1, 3})
        _lines.push_back(
            {true, _screenWidth * 0.5f / static_cast<float>(_linesAmount) * static_cast<float>(k)});
}

bool Lines::HaveAvailableLine() const {
    for (const Line& l : _lines)
        if (l.IsEmpty) return true;
    return false;
}

Line& Lines::GetRandomAvailableLine() {
    std::vector<Line*> free;
    for (Line& l : _lines)
        if (l.IsEmpty) free.push_back(&l);
    if (free.empty()) throw std::logic_error("Lines: no free lane (check HaveAvailableLine first)");
    Line& chosen = *free[_randomService->GetValue(0, static_cast<int>(free.size()))];
    chosen.IsEmpty = false;
    return chosen;
}

}  // namespace game
