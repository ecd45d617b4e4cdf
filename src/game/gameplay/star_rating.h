#pragma once

#include <cstdint>

namespace game {

// The stars of a level: the share of the points its time offers that the player destroyed.
// A level offers OfferedPointsPerSecond for each second of its countdown: a quick player's
// pace, with a new formation half a second after the last target of one goes. A player who
// never aims scores a handful of points by chance (under a tenth of the offer) and gets no
// star; the built-in player keeps to two or three.
namespace StarRating {

inline constexpr int MaxStars = 3;
inline constexpr float OfferedPointsPerSecond = 4.0f;
// The share of the offer each star asks for, first to third.
inline constexpr float StarShares[MaxStars] = {0.25f, 0.5f, 0.75f};

// The points a level of this length offers.
int32_t OfferedPoints(float levelTime);
// The points that earn `stars` (1 to 3) in a level offering `offered`; 0 for no star.
int32_t PointsFor(int stars, int32_t offered);
// The stars (0 to 3) that `points` earn in a level offering `offered`.
int StarsFor(int32_t points, int32_t offered);

}  // namespace StarRating
}  // namespace game
