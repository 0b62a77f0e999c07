#pragma once
// Lays text out in a box: rich-text runs, word wrapping (Latin at spaces, Chinese between any
// two characters), alignment, line spacing. The result is a list of pieces, each one cached
// string texture at a place in the box, that the render device draws, or an inline picture
// the label draws itself.
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"

namespace engine {

// Where text sits in its box (the names a designer knows).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
    int fontSize = 40;  // pixels
    bool bold = false;
    bool italic = false;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;         // wrap at the box width (when the box has one)
    float lineSpacing = 1;
    float tagScale = 1;       // pixels per unit of the sizes in <size=N> tags
};

class TextLayout {
public:
    struct Piece {
        TexturePtr texture;  // white glyphs
        Rect rect;           // pixels from the box's top-left corner, y down
        Color color;
        std::string text;
        int sprite = -1;     // an inline picture of the label's sprites (no texture), or -1
    };

    TextLayout() = default;
    // `box` is the size the text is aligned in; a width of 0 never wraps.
    static TextLayout Build(Font& font, std::string_view text, const TextSettings& settings, Vector2 box);

    const std::vector<Piece>& Pieces() const { return pieces_; }
    // The size the text needs: its widest line and the height of all lines.
    Vector2 PreferredSize() const { return preferred_; }
    int LineCount() const { return lines_; }

private:
    std::vector<Piece> pieces_;
    Vector2 preferred_;
    int lines_ = 0;
};

// The byte length of the UTF-8 sequence that starts at text[i] (1 for a stray byte), and its code point.
std::size_t Utf8Next(std::string_view text, std::size_t i, char32_t* codePoint = nullptr);

}  // namespace engine
