#pragma once
// A label: UTF-8 text with the rich-text tags, in a font at a size, wrapped in its rect and
// aligned in it. Drawn at the screen's own pixel size, so it stays sharp under any scaler.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    static constexpr const char* kTypeName = "Text";

    std::string text;
    FontPtr font;  // none: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    // The pictures of <sprite=N/> tags, by N ("sprites": resource paths in a template).
    std::vector<SpritePtr> sprites;

    // The size the text needs in canvas units: unwrapped width; height at the rect's width.
    float preferredWidth() const;
    float preferredHeight() const;

    void Draw(const UiDrawContext& ctx) const override;
    float LayoutValue(int axis, LayoutSize kind) const override;
    void ReadFields(FieldReader& fields) override;

    // The layout last drawn (pixels), for tests and tools.
    const TextLayout& lastLayout() const { return cache_.layout; }

private:
    Font* UsedFont() const;
    TextSettings Settings(float scale) const;

    struct Cache {
        std::string text;
        int pixelSize = -1;
        Vector2 box;
        TextSettings settings;
        const Font* font = nullptr;
        TextLayout layout;
    };
    mutable Cache cache_;
};

}  // namespace engine
