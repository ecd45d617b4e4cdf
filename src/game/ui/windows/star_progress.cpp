/*
 * Derives the bar's fill and the look of its marks from two stored numbers, the points and the
 * offer. Show does the drawing; Awake and SetOffered repeat it with the stored points, so either
 * number may arrive first.
 */
#include "game/ui/windows/star_progress.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/star_rating.h"

namespace game {

void StarProgress::ReadFields(engine::FieldReader& r) {
    r.Field("_fill", _fill);
    r.Field("_marks", _marks);
    r.Field("_earned", _earned);
    r.Field("_notYet", _notYet);
    if (_marks.size() > static_cast<size_t>(StarRating::MaxStars))
        r.Fail("_marks", "holds more marks than a level has stars");
}

void StarProgress::Awake() {
    // Each mark stands where its star's share lies along the bar.
    const size_t marks = std::min(_marks.size(), static_cast<size_t>(StarRating::MaxStars));
    for (size_t i = 0; i < marks; ++i) {
        if (!_marks[i]) continue;
        if (auto* rt = _marks[i]->GetGameObject().GetComponent<engine::RectTransform>()) {
            const float share = StarRating::StarShares[i];
            // Only the horizontal anchors move, both to the same share, so a share of 0.5 puts the
            // mark at the middle of the bar's width.
            rt->SetAnchors({share, rt->AnchorMin().y}, {share, rt->AnchorMax().y});
        }
    }
    Show(_points);
}

void StarProgress::SetOffered(int32_t offered) {
    _offered = std::max(offered, 0);
    Show(_points);
}

float StarProgress::Fill() const {
    // With no offer there is nothing to divide by: any points fill the bar, and none leave it
    // empty.
    if (_offered <= 0) return _points > 0 ? 1.0f : 0.0f;
    // 30 points of 120 give 0.25, while 150 of 120 stop at 1.
    return std::clamp(static_cast<float>(_points) / static_cast<float>(_offered), 0.0f, 1.0f);
}

void StarProgress::Show(int32_t points) {
    _points = points;
    _stars = StarRating::StarsFor(points, _offered);
    if (_fill) _fill->SetFillAmount(Fill());
    for (size_t i = 0; i < _marks.size(); ++i) {
        if (!_marks[i]) continue;
        // With two stars, marks 0 and 1 take _earned and mark 2 takes _notYet. A sprite that was
        // not set leaves the mark's picture unchanged.
        const engine::Sprite* sprite = static_cast<int>(i) < _stars ? _earned : _notYet;
        if (sprite) _marks[i]->SetSprite(sprite);
    }
}

}  // namespace game
