/*
 * Builds one column per car kind, and only while the saved level is 0. Start makes that choice
 * once, reading the kinds from the scene's Cars object. For each kind it creates child objects
 * with Slot, which places a rectangle, and puts the wording on them with Text. Construct and
 * ReadFields have to run before Start: without the save service the card hides itself, and the
 * sizes are read only while the columns are built.
 */
#include "game/ui/windows/kinds_card.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/cars.h"
#include "game/persistence/save_load_service.h"
#include "game/settings/settings.h"

namespace game {

namespace {

// The text's own look on the card: white names, each kind's points in its colour.
const engine::Color NameColor{1, 1, 1, 1};

// Both anchors take the same point, so the size does not stretch with the parent, and `at` is the
// offset of the slot's centre from that point.
engine::RectTransform& Slot(engine::Engine& engine, engine::Transform& parent, const char* name,
                            glm::vec2 anchor, glm::vec2 size, glm::vec2 at) {
    engine::GameObject& object = engine.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::Label& Text(engine::GameObject& object, const engine::Font* font, float size,
                    const engine::Color& color, const char* text) {
    auto& label = object.AddComponent<engine::Label>();
    label.SetFont(font);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(engine::Label::Alignment::Center);
    label.SetText(text);
    return label;
}

}  // namespace

void KindsCard::ReadFields(engine::FieldReader& r) {
    r.Field("_font", _font);
    r.Field("_nameSize", _nameSize);
    r.Field("_pointsSize", _pointsSize);
    r.Field("_carHeight", _carHeight);
}

void KindsCard::Start() {
    engine::Engine& engine = GetGameObject().GetEngine();
    const Cars* cars = engine.FindObjectOfType<Cars>();
    // The saved level counts from zero, so 0 is the first level. The pointer tests come first in
    // the chain, so a scene without Cars or a save service hides the card instead of dereferencing
    // null.
    _shown = cars && !cars->Kinds().empty() && _saveLoadService &&
             _saveLoadService->PlayerData().Level() == 0;
    GetGameObject().SetActive(_shown);
    if (!_shown) return;
    const auto& kinds = cars->Kinds();
    _kindCount = static_cast<int>(kinds.size());
    engine::Transform& card = GetTransform();
    // With four kinds the column centres fall at 0.125, 0.375, 0.625 and 0.875 of the card's
    // width. A null kind still counts, so its column stays empty and the others keep their places.
    for (int i = 0; i < _kindCount; ++i) {
        const CarSettings* kind = kinds[static_cast<size_t>(i)];
        if (!kind) continue;
        // Columns spread evenly over the card, each a car over its name and points.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(_kindCount);
        if (const engine::Sprite* sprite = kind->WholeCar()) {
            const glm::vec2 size = sprite->PixelSize();
            // Brings each car to the same height with its proportions kept: a 200 by 240 sprite at
            // height 120 gets scale 0.5 and is drawn 100 by 120. A sprite without height gets size
            // zero rather than a division by zero.
            const float scale = size.y > 0 ? _carHeight / size.y : 0.0f;
            engine::RectTransform& car =
                Slot(engine, card, "Kind", {x, 0.5f}, size * scale, {0.0f, 58.0f});
            auto& image = car.GetGameObject().AddComponent<engine::Image>();
            image.SetSprite(sprite);
            image.SetRaycastTarget(false);
        }
        engine::RectTransform& name =
            Slot(engine, card, "Kind name", {x, 0.5f}, {230.0f, 50.0f}, {0.0f, -34.0f});
        Text(name.GetGameObject(), _font, _nameSize, NameColor, kind->Name().c_str());
        // The longest 32-bit value needs 13 bytes with the plus, its own sign and the terminator,
        // so 16 are enough.
        char points[16];
        std::snprintf(points, sizeof points, "+%d", static_cast<int>(kind->PointsAmount()));
        engine::RectTransform& value =
            Slot(engine, card, "Kind points", {x, 0.5f}, {230.0f, 60.0f}, {0.0f, -84.0f});
        Text(value.GetGameObject(), _font, _pointsSize, kind->KindColor(), points);
    }
}

}  // namespace game
