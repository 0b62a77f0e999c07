/*
 * Takes text from markup to pixels: rich-text strings become styled runs, a layout places those
 * runs as pieces in a box, and a headless device draws them so that the captured picture can be
 * searched by colour. Expected wraps and positions come mainly from the font's own widths, heights
 * and ascents, so the font measures and the layout must agree. The layout and drawing tests share
 * one font, which is opened on first use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestHelpers.h"
#include "engine/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

using namespace engine;
using namespace render_test;

namespace {

// The static opens the font on the first call and keeps it for the whole process. A failed open is
// kept as well, so later callers would get the same null.
FontPtr SharedFont() {
    static FontPtr font = Font::Open();
    return font;
}

std::vector<std::string> LineTexts(const TextLayout& layout) {
    // Pieces in reading order grouped by their top edge.
    std::vector<std::pair<float, std::string>> rows;
    for (auto& p : layout.Pieces()) {
        // A row remembers the top of its first piece, and a new row starts only when a top is more
        // than half the piece's height away. With pieces 24 high, tops 0 and 1 share a row while
        // tops 0 and 24 do not. A line that has no pieces leaves no row.
        if (rows.empty() || std::abs(rows.back().first - p.rect.y) > p.rect.height / 2) rows.push_back({p.rect.y, ""});
        rows.back().second += p.text;
    }
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
}

}  // namespace

TEST(RenderRichText, TagsBecomeStyledRuns) {
    TextRun base;
    base.size = 40;
    base.color = Color::White();
    // The tags nest: c keeps the red around it and adds bold, d falls back to the base white once
    // the colour is closed, and e takes 200% of the 20 around it, where 200% of the base 40 would
    // give 80.
    auto runs = ParseRichText("a<color=#FF0000>b<b>c</b></color><size=20>d<size=200%>e</size></size>", base);
    // An assertion that stops the test, since the indexes below need all five runs.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].size, 20);
    EXPECT_EQ(runs[3].color, Color::White());
    EXPECT_EQ(runs[4].text, "e");
    EXPECT_EQ(runs[4].size, 40);  // twice the size around it
}

TEST(RenderRichText, WhatIsNotATagIsShownAsWritten) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag that is not understood stays in the text whole, and so does a closing tag with no
    // opening one, which is why both ends of the #GG0000 case survive. A valid tag left open is
    // still removed, and in "<<b>" only the second bracket starts a tag.
    for (auto c : {Case{"1 < 2 > 0", "1 < 2 > 0"}, Case{"</b>x", "</b>x"}, Case{"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
                   Case{"<sprite/>", "<sprite/>"}, Case{"<size=-3>x", "<size=-3>x"}, Case{"a<b>b", "ab"},
                   Case{"<<b>x</b>", "<x"}, Case{"<color=red>r</color>", "r"}}) {
        EXPECT_EQ(StripRichText(c.text), c.shown) << c.text;
    }
}

TEST(RenderRichText, HtmlColours) {
    struct Case {
        const char* text;
        std::optional<Color> want;
    };
    // In the short forms each digit is doubled, so the alpha digit 8 of #0F08 means 0x88, or 136 /
    // 255. Without an alpha part the colour is opaque. Five digits, digits that are not hex, an
    // empty string and an unknown name all give no value.
    for (auto c : {Case{"#F00", Color{1, 0, 0, 1}}, Case{"#0F08", Color{0, 1, 0, 0x88 / 255.0f}},
                   Case{"#336699", Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
                   Case{"#ffffff80", Color{1, 1, 1, 0x80 / 255.0f}}, Case{"Yellow", Color{1, 1, 0, 1}},
                   Case{"#12345", std::nullopt}, Case{"#xyz", std::nullopt}, Case{"", std::nullopt},
                   Case{"notacolour", std::nullopt}}) {
        auto got = ParseHtmlColor(c.text);
        // Stops on a mismatch, so the block below never reads a wanted colour that is not there.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(got->r, c.want->r, 1e-3) << c.text;
            EXPECT_NEAR(got->g, c.want->g, 1e-3) << c.text;
            EXPECT_NEAR(got->b, c.want->b, 1e-3) << c.text;
            EXPECT_NEAR(got->a, c.want->a, 1e-3) << c.text;
        }
    }
}

TEST(RenderTextLayout, WrapsLatinAtSpacesAndChineseBetweenCharacters) {
    auto font = SharedFont();
    ASSERT_TRUE(font);
    TextSettings s;
    s.fontSize = 20;
    // Measuring the wider pair of words makes either pair fit on a line whatever their widths. The
    // box height of 0 must not drop lines, and the space at the break belongs to neither line.
    float wordW = static_cast<float>(std::max(font->Width("alpha beta", {20}), font->Width("gamma delta", {20})));
    auto latin = TextLayout::Build(*font, "alpha beta gamma delta", s, {wordW + 2, 0});
    EXPECT_EQ(LineTexts(latin), (std::vector<std::string>{"alpha beta", "gamma delta"}));

    float four = static_cast<float>(font->Width("一二三四", {20}));
    // Room for four characters and one pixel over, so nine characters fall into lines of 4, 4 and
    // 1.
    auto chinese = TextLayout::Build(*font, "一二三四五六七八九", s, {four + 1, 0});
    EXPECT_EQ(LineTexts(chinese), (std::vector<std::string>{"一二三四", "五六七八", "九"}));

    // A full-width comma never starts a line: it goes down with the character before it.
    auto comma = TextLayout::Build(*font, "一二三四，五", s, {four + 1, 0});
    EXPECT_EQ(LineTexts(comma), (std::vector<std::string>{"一二三", "四，五"}));

    // Chinese beside Latin may break between them; a word too long for any line breaks inside.
    auto mixed = TextLayout::Build(*font, "一二三四Glimmer", s, {four + 1, 0});
    EXPECT_EQ(mixed.LineCount(), 2);
    auto longWord = TextLayout::Build(*font, "abcdefghijklmnopqrstuvwxyz", s, {wordW, 0});
    EXPECT_GE(longWord.LineCount(), 3);
    // Measures each fragment again from its own left edge; the 3 pixels allow for rounding.
    for (auto& p : longWord.Pieces()) EXPECT_LE(p.rect.x + font->Width(p.text, {20}), wordW + 3) << p.text;

    auto nowrap = TextLayout::Build(*font, "alpha beta gamma delta", TextSettings{.fontSize = 20, .wrap = false}, {wordW, 0});
    EXPECT_EQ(nowrap.LineCount(), 1);
    // With a box width of 0 nothing may wrap, so the three lines come from the two newlines alone,
    // and the empty one in the middle counts.
    auto newlines = TextLayout::Build(*font, "a\n\n  b", s, {0, 0});
    EXPECT_EQ(newlines.LineCount(), 3);
    EXPECT_EQ(newlines.Pieces().back().text, "  b");  // spaces after a newline are kept
}

TEST(RenderTextLayout, AlignsLinesInTheBoxAndRunsShareABaseline) {
    auto font = SharedFont();
    TextSettings s;
    s.fontSize = 30;
    Vector2 box{400, 200};
    auto width = static_cast<float>(font->Width("Hi", {30}));
    auto height = static_cast<float>(font->LineHeight({30}));
    struct Case {
        TextAnchor anchor;
        float x, y;
    };
    // The expected corner is the free space times 0, a half or 1, with y growing downwards. A text
    // 40 wide and 36 high would sit at (180, 82) in the middle of this box.
    for (auto c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, (400 - width) / 2, (200 - height) / 2},
                   Case{TextAnchor::LowerRight, 400 - width, 200 - height}}) {
        s.alignment = c.anchor;
        auto layout = TextLayout::Build(*font, "Hi", s, box);
        ASSERT_EQ(layout.Pieces().size(), 1u);
        EXPECT_NEAR(layout.Pieces()[0].rect.x, c.x, 1) << int(c.anchor);
        EXPECT_NEAR(layout.Pieces()[0].rect.y, c.y, 1) << int(c.anchor);
    }
    s.alignment = TextAnchor::UpperLeft;
    auto mixed = TextLayout::Build(*font, "A<size=60>B</size>", s, box);
    ASSERT_EQ(mixed.Pieces().size(), 2u);
    auto& small = mixed.Pieces()[0];
    auto& big = mixed.Pieces()[1];
    // Top plus ascent is the baseline. The smaller letter has the smaller ascent, so its top must
    // lie further down, at a larger y.
    EXPECT_NEAR(small.rect.y + font->Ascent({30}), big.rect.y + font->Ascent({60}), 1);
    EXPECT_GT(small.rect.y, big.rect.y);
}

TEST(RenderText, DrawsChineseAndLatinInTheirColours) {
    auto font = SharedFont();
    // Every character comes from the font itself, not a fallback box.
    for (char32_t c : {U'闪', U'光', U'贴', U'纸', U'G', U'm'}) EXPECT_TRUE(font->HasGlyph(c)) << int(c);

    auto d = Headless(400, 100);
    d->BeginFrame();
    TextSettings s;
    s.fontSize = 40;
    auto layout = TextLayout::Build(*font, "<color=#FF0000>Glimmer</color> <color=#00FF00>闪光贴纸</color>", s, {400, 100});
    // Drawn at the origin, so the piece rectangles can be used directly as pixel ranges in the
    // captured frame.
    d->DrawText(layout, {0, 0});
    auto shot = d->Capture();
    // The uncoloured space between the two words must not show up as a piece of its own, or index
    // 1 would not be the Chinese text.
    ASSERT_EQ(layout.Pieces().size(), 2u);
    auto latin = layout.Pieces()[0].rect, chinese = layout.Pieces()[1].rect;
    EXPECT_LT(latin.xMax(), chinese.x + 1);
    int redInLatin = Count(*shot, int(latin.x), int(latin.y), int(latin.xMax()), int(latin.yMax()), kRed, 10);
    int greenInChinese = Count(*shot, int(chinese.x), int(chinese.y), int(chinese.xMax()), int(chinese.yMax()), kGreen, 10);
    EXPECT_GT(redInLatin, 100);
    EXPECT_GT(greenInChinese, 300);
    // The full height is searched here, so ink of one colour that strays above or below its own
    // piece is caught too.
    EXPECT_EQ(Count(*shot, int(chinese.x), 0, 400, 100, kRed, 10), 0);
    EXPECT_EQ(Count(*shot, 0, 0, int(latin.xMax()), 100, kGreen, 10), 0);
    // Four wide characters: about four ems.
    EXPECT_NEAR(chinese.width, 160, 12);

    // Each Chinese character draws its own shape.
    auto a = font->Render("闪", {40}), b = font->Render("光", {40});
    int differ = 0;
    // Compares coverage through alpha, up to the shorter buffer since the two pictures may differ
    // in size. Two identical fallback boxes would give 0.
    for (std::size_t i = 0; i < std::min(a->Pixels().size(), b->Pixels().size()); ++i) differ += a->Pixels()[i].a != b->Pixels()[i].a;
    EXPECT_GT(differ, 100);
}

TEST(RenderText, RenderedStringsAreCachedAndEvicted) {
    // Not the shared font, because the capacity lowered below would stay in force for the other
    // tests.
    auto font = Font::Open();
    auto first = font->Render("cached", {20});
    // Pointer equality shows that the same picture is returned; a change in either style field
    // must give another one.
    EXPECT_EQ(font->Render("cached", {20}), first);
    EXPECT_NE(font->Render("cached", {20, true}), first);
    EXPECT_NE(font->Render("cached", {21}), first);
    // Three pictures are cached by now. Lowering the capacity drops one at once, and the one asked
    // for longest ago, the plain size 20, is the one that goes.
    font->SetCacheCapacity(2);
    EXPECT_EQ(font->CachedStrings(), 2u);
    EXPECT_NE(font->Render("cached", {20}), first);  // evicted, drawn again
    EXPECT_FALSE(font->Render("", {20}));
}

TEST(RenderRichText, ASpriteTagIsAPictureAsHighAsTheTextAroundIt) {
    auto font = SharedFont();
    TextSettings s;
    s.fontSize = 40;
    // The key price of a card: the icon at 93 % of the number's size, after it.
    auto layout = TextLayout::Build(*font, "50 <size=93%><sprite=0/></size>", s, {400, 100});
    ASSERT_EQ(layout.Pieces().size(), 2u);
    const auto& number = layout.Pieces()[0];
    const auto& icon = layout.Pieces()[1];
    EXPECT_EQ(number.sprite, -1);
    EXPECT_EQ(icon.sprite, 0);
    EXPECT_EQ(icon.texture, nullptr) << "the label draws the picture, not the font";
    EXPECT_NEAR(icon.rect.width, 37, 0.5);
    EXPECT_NEAR(icon.rect.height, 37, 0.5);
    // The space after the number keeps its width although a picture follows it.
    EXPECT_GE(icon.rect.x, number.rect.x + static_cast<float>(font->Width("50 ", {40})) - 1);
    EXPECT_NEAR(layout.PreferredSize().x, static_cast<float>(font->Width("50 ", {40})) + 37, 1);

    struct Case {
        const char* text;
        int sprites;
        const char* read;
    };
    // The slash is optional, and a sprite adds nothing to the stripped text. An index that is
    // negative or not a number leaves the tag as plain text.
    for (Case c : {Case{"<sprite=2>x", 1, "x"}, Case{"<sprite=1/><sprite=1/>", 2, ""}, Case{"<sprite=x/>", 0, "<sprite=x/>"},
                   Case{"<sprite=-1/>", 0, "<sprite=-1/>"}}) {
        auto runs = ParseRichText(c.text, TextRun{});
        EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [](const TextRun& r) { return r.sprite >= 0; }), c.sprites) << c.text;
        EXPECT_EQ(StripRichText(c.text), c.read);
    }
}

TEST(RenderText, MissingFontFileIsAnError) {
    // Must exist before the open, so that the error logged there is captured.
    LogCapture log;
    EXPECT_FALSE(Font::Open("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
}
