#include "game/gameplay/star_rating.h"

#include <algorithm>
#include <cmath>

#include "game/persistence/stars.h"

namespace game::StarRating {

static_assert(MaxStars == LevelStars::MaxStars, "the stars file keeps what a level can earn");

int32_t OfferedPoints(float levelTime) {
    // No level time is negative, and none offers more than a 32-bit count holds.
    const double points = std::ceil(std::max(0.0, static_cast<double>(levelTime)) *
                                    static_cast<double>(OfferedPointsPerSecond));
    return static_cast<int32_t>(std::min(points, 2147483647.0));
}

int32_t PointsFor(int stars, int32_t offered) {
    if (stars <= 0) return 0;
    const int index = std::min(stars, MaxStars) - 1;
    // At least one point, so that a level offering nothing still asks for something.
    const double points = std::ceil(static_cast<double>(offered) * StarShares[index]);
    return static_cast<int32_t>(std::max(1.0, points));
}

int StarsFor(int32_t points, int32_t offered) {
    int stars = 0;
    while (stars < MaxStars && points >= PointsFor(stars + 1, offered)) ++stars;
    return stars;
}

}  // namespace game::StarRating
