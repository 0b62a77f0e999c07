#pragma once
// The rich-text tags of the game's labels: <color=#RRGGBB> (also #RGB, #RRGGBBAA, names),
// <b>, <i>, <size=N> and <size=N%>, each closed by its </tag>, and <sprite=N/> (or <sprite=N>),
// picture N of the label's sprites inline, as high as the text around it. Anything else that
// looks like a tag, and a closing tag with nothing open, is shown as it is written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color = Color::White();
    int size = 40;
    bool bold = false;
    bool italic = false;
    int sprite = -1;  // an inline picture (its text is one placeholder character), or -1
    bool SameStyle(const TextRun& o) const {
        return sprite < 0 && o.sprite < 0 && color == o.color && size == o.size && bold == o.bold && italic == o.italic;
    }
};

// Runs of text in one style, in order; `base` gives the style outside every tag. Sizes in
// <size=N> are multiplied by `sizeScale` (a label drawn at a canvas's scale).
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base, float sizeScale = 1);
// The text without its tags (and without its inline pictures), as the player reads it.
std::string StripRichText(std::string_view text);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name such as "red".
std::optional<Color> ParseHtmlColor(std::string_view text);

// What an inline picture stands in the text as: U+FFFC, the object replacement character.
inline constexpr std::string_view kInlineSpriteText = "\xEF\xBF\xBC";

}  // namespace engine
