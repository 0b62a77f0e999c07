/*
 * Lays out a string with a font and draws the resulting pieces as textured quads. Draw measures
 * the rect in frame pixels, builds the layout at that scale and keeps it in cache_ until the text,
 * font, settings or box changes. The graphic's colour is applied to the pieces afterwards, so a
 * fade needs no new layout. The preferred sizes build layouts of their own at scale 1, in canvas
 * units, and leave the cache alone.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Decides whether the cached layout can be kept: a setting that changes the picture but isn't
// compared here would leave the old text on screen.
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic && a.color == b.color &&
           a.alignment == b.alignment && a.richText == b.richText && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing &&
           a.tagScale == b.tagScale;
}
}  // namespace

// The text's own font goes first, then the default one. Callers check for null.
Font* Text::UsedFont() const {
    if (font) return font.get();
    FontPtr f = RenderSystem::DefaultFont();
    return f.get();
}

TextSettings Text::Settings(float scale) const {
    TextSettings s;
    // A font size of 14 at scale 1.5 becomes 21; the floor of 1 keeps a tiny scale from rounding
    // it to zero.
    s.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    s.color = Color::White();  // the graphic's colour tints the whole
    s.alignment = alignment;
    s.richText = supportRichText;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    s.tagScale = scale;
    return s;
}

float Text::preferredWidth() const {
    Font* f = UsedFont();
    if (!f || text.empty()) return 0;
    TextSettings s = Settings(1);
    // The width wanted is that of the unbroken lines, whatever the wrap mode.
    s.wrap = false;
    return TextLayout::Build(*f, text, s, {}).PreferredSize().x;
}

float Text::preferredHeight() const {
    Font* f = UsedFont();
    if (!f || text.empty()) return 0;
    // With wrapping on, the height depends on the rect's present width, so the width has to be
    // settled before this is asked.
    return TextLayout::Build(*f, text, Settings(1), {rectTransform().size().x, 0}).PreferredSize().y;
}

float Text::LayoutValue(int axis, LayoutSize kind) const {
    if (kind == LayoutSize::Flexible) return -1;
    if (kind == LayoutSize::Min) return 0;
    return axis == 0 ? preferredWidth() : preferredHeight();
}

void Text::Draw(const UiDrawContext& ctx) const {
    Color c = FinalColor(ctx);
    Font* f = UsedFont();
    if (c.a <= 0 || text.empty() || !f) return;
    Rect r = rectTransform().rect();
    FrameQuad q = QuadOf(ctx, r);
    if (q.Empty() || r.width <= 0) return;
    float scale = q.width / r.width;  // frame pixels per canvas unit
    // The layout is made in frame pixels, so the pieces' rects can be added to the quad's below
    // without scaling.
    TextSettings s = Settings(scale);
    Vector2 box{q.width, q.height};
    // Lay out again only when something that changes the picture changed.
    if (cache_.text != text || cache_.font != f || !Same(cache_.settings, s) || std::abs(cache_.box.x - box.x) > 0.5f ||
        std::abs(cache_.box.y - box.y) > 0.5f) {
        // The box stored is the one laid out for, so small changes add up against it until they
        // pass half a pixel and cause a new layout.
        cache_ = {text, s.fontSize, box, s, f, TextLayout::Build(*f, text, s, box)};
    }
    QuadDraw place = q.Draw();
    for (const auto& piece : cache_.layout.Pieces()) {
        // Pieces are dropped whole, not cut: one 20 high may reach up to 5 past the box and still
        // be drawn.
        if (verticalOverflow == VerticalWrapMode::Truncate && piece.rect.yMax() > box.y + piece.rect.height * 0.25f) continue;
        QuadDraw d = place;
        d.texture = piece.texture.get();
        d.source = {};
        if (piece.sprite >= 0) {
            const auto index = static_cast<std::size_t>(piece.sprite);
            const Sprite* picture = index < sprites.size() ? sprites[index].get() : nullptr;
            // An index past the list or a picture without a texture leaves a gap; the rest of the
            // text is still drawn.
            if (!picture || !picture->texture) continue;
            d.texture = picture->texture.get();
            d.source = picture->rect;
        }
        d.dest = {place.dest.x + piece.rect.x, place.dest.y + piece.rect.y, piece.rect.width, piece.rect.height};
        // Takes back the piece's own shift: a piece 30 to the right gets -30, which names the same
        // point for every piece, so a turned text turns as one block.
        d.pivot = {-piece.rect.x, -piece.rect.y};
        d.flipY = false;
        // The layout was built on white, so multiplying tints plain text fully and mixes with
        // colours set on single pieces.
        d.color = {piece.color.r * c.r, piece.color.g * c.g, piece.color.b * c.b, piece.color.a * c.a};
        if (piece.sprite >= 0) d.color = {1, 1, 1, c.a};  // pictures keep their own colours
        d.material = material.get();
        ctx.device.Draw(d);
    }
}

void Text::ReadFields(FieldReader& f) {
    Graphic::ReadFields(f);
    f.Read("text", text);
    f.Read("fontSize", fontSize);
    int style = static_cast<int>(fontStyle), align = static_cast<int>(alignment);
    int h = static_cast<int>(horizontalOverflow), v = static_cast<int>(verticalOverflow);
    f.Read("fontStyle", style);
    f.Read("alignment", align);
    f.Read("horizontalOverflow", h);
    f.Read("verticalOverflow", v);
    // Numbers outside an enum's range are brought to its nearest end before the cast.
    fontStyle = static_cast<FontStyle>(std::clamp(style, 0, 3));
    alignment = static_cast<TextAnchor>(std::clamp(align, 0, 8));
    horizontalOverflow = static_cast<HorizontalWrapMode>(std::clamp(h, 0, 1));
    verticalOverflow = static_cast<VerticalWrapMode>(std::clamp(v, 0, 1));
    f.Read("supportRichText", supportRichText);
    f.Read("lineSpacing", lineSpacing);
    if (f.Has("sprites")) {
        sprites.clear();
        // Each path takes a slot in order, since pieces name their pictures by index. Without the
        // field the present list stays.
        for (const auto& path : f.Get<std::vector<std::string>>("sprites", {})) sprites.push_back(Sprite::Load(path));
    }
}

}  // namespace engine
