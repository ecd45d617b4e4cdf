#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/render/render_backend.h"
#include "engine/ui/graphic.h"

namespace engine {

class FieldReader;
class Font;

// Text in its element's rectangle, wrapped at the rectangle's width. The text is rendered to
// a texture only when the text, the font, the size or the canvas scale changes; colour and
// placement changes cost nothing. Labels are not raycast targets unless asked to be.
class Label : public Graphic {
public:
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight
    };

    Label() { _raycastTarget = false; }

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    const Font* GetFont() const { return _font; }
    void SetFont(const Font* font);
    // In reference pixels.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) {
        _alignment = alignment;
        _dirty = true;
    }

    void ReadFields(FieldReader& reader);
    void DrawGraphic(UiDrawContext& context, const UiRect& rect,
                     const glm::mat3& toScreen) override;
    void OnDestroy() override;

private:
    void ReleaseTexture();

    std::string _text;
    const Font* _font = nullptr;
    float _fontSize = 48.0f;
    Alignment _alignment = Alignment::Center;

    // What the texture shows, to tell when it must be rendered again.
    TextTexture _rendered;
    int _generation = -1;
    int _renderedPixelSize = 0;
    int _renderedWrap = 0;
    const Font* _renderedFont = nullptr;
    bool _dirty = true;
};

// Reads an alignment from its name in a resource file ("TopLeft", "Center", ...).
bool ParseEnumName(std::string_view name, Label::Alignment& out);

}  // namespace engine
