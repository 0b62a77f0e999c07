/*
 * Turns text into positioned pieces for a box. Build makes styled runs, SplitUnits cuts them into
 * words, spaces and newlines, and the units are then measured and packed into lines. Each line
 * merges neighbouring units of one run back into a single string, sets the strings on a common
 * baseline, and is finally shifted by the alignment. Units and groups name their run by index, so
 * the run list must not change once it has been split.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Characters in these ranges form units of their own, which is what lets a line break between any
// two of them. Full-width punctuation falls in the ranges too, so NoBreakBefore has to hold it
// back.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Punctuation that must not start a line; it stays with the character before it.
bool NoBreakBefore(char32_t c) {
    // Some of these marks, such as … and ’, lie outside the IsCjk ranges. SplitUnits therefore
    // also checks the previous character against this list, so that a mark does not count as a
    // Latin letter.
    static constexpr char32_t kMarks[] = {U'，', U'。', U'、', U'；', U'：', U'！', U'？', U'）', U'」', U'』',
                                          U'》', U'〉', U'】', U'”', U'’', U'…', U'～', U'·'};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks);
}

enum class Kind { Word, Space, Newline };

// The smallest piece that line filling moves. The run is an index into the run list, and the width
// stays 0 until Build measures it; newlines keep 0.
struct Unit {
    std::string text;
    int run;
    Kind kind;
    bool glued;  // no break allowed between this unit and the one before
    float width = 0;
};

FontFace FaceOf(const TextRun& r) { return {r.size, r.bold, r.italic}; }

// An inline picture is as wide as the text is high.
float UnitWidth(Font& font, const std::string& text, const TextRun& run) {
    return run.sprite >= 0 ? static_cast<float>(run.size) : static_cast<float>(font.Width(text, FaceOf(run)));
}

// Cuts runs into units: "ab 你好，" becomes "ab", a space, "你" and "好，", the comma joining the
// character before it. A Latin word whose style changes in the middle becomes two units, the
// second glued, so it still wraps as one word.
std::vector<Unit> SplitUnits(const std::vector<TextRun>& runs) {
    std::vector<Unit> units;
    char32_t lastCp = 0;  // the last character of the last word unit
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        std::string_view t = runs[r].text;
        for (std::size_t i = 0; i < t.size();) {
            char32_t c = 0;
            std::size_t n = Utf8Next(t, i, &c);
            std::string_view ch = t.substr(i, n);
            i += n;
            // Fetched again for each character because push_back may move the units.
            Unit* last = units.empty() ? nullptr : &units.back();
            // Dropping the carriage return makes a CR LF pair count as one newline.
            if (c == '\r') continue;
            if (c == '\n') {
                units.push_back({"", r, Kind::Newline, false});
                continue;
            }
            if (c == ' ' || c == '\t') {
                // Spaces merge only within one run, since another run may have another font size.
                // A tab counts as one space.
                if (last && last->kind == Kind::Space && last->run == r) last->text += ' ';
                else units.push_back({" ", r, Kind::Space, false});
                continue;
            }
            bool afterWord = last && last->kind == Kind::Word;
            bool latin = !IsCjk(c), lastLatin = !IsCjk(lastCp) && !NoBreakBefore(lastCp);
            if (afterWord && last->run == r && ((latin && lastLatin) || NoBreakBefore(c))) {
                last->text += ch;  // the word goes on
            } else {
                // A new unit, glued to the word before it where no break is allowed between them.
                bool glued = afterWord && ((latin && lastLatin) || NoBreakBefore(c));
                units.push_back({std::string(ch), r, Kind::Word, glued});
            }
            lastCp = c;
        }
    }
    return units;
}

}  // namespace

// The index must lie inside the text, as the first byte is read unchecked. The result is at least
// 1, so callers looping over the text always move forward.
std::size_t Utf8Next(std::string_view t, std::size_t i, char32_t* codePoint) {
    auto b = static_cast<unsigned char>(t[i]);
    // The leading bits give the length: 110 for two bytes, 1110 for three, 11110 for four. A
    // sequence cut off by the end or with a wrong following byte falls back to a single byte.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > t.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) n = 1;
    if (codePoint) {
        // The mask strips the length bits from the first byte, leaving 0x0F for three bytes. E4 BD
        // A0 gives 4, then 0x13D, then 0x4F60.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        *codePoint = c;
    }
    return n;
}

TextLayout TextLayout::Build(Font& font, std::string_view text, const TextSettings& s, Vector2 box) {
    TextLayout out;
    TextRun base;
    base.color = s.color;
    base.size = std::max(1, s.fontSize);
    base.bold = s.bold;
    base.italic = s.italic;
    std::vector<TextRun> runs;
    if (s.richText) {
        runs = ParseRichText(text, base, s.tagScale);
    } else {
        base.text = text;
        runs.push_back(base);
    }
    auto units = SplitUnits(runs);
    for (auto& u : units)
        if (u.kind != Kind::Newline) u.width = UnitWidth(font, u.text, runs[u.run]);

    // Zero stands for no limit and switches off both wrapping tests below.
    float limit = s.wrap && box.x > 0 ? box.x : 0;
    std::vector<std::vector<Unit>> lines(1);
    float x = 0;
    // Wrapping is allowed only once the line holds a word. Without this test an overlong word
    // after an indent would leave a blank line behind.
    auto lineHasWord = [&] {
        return std::any_of(lines.back().begin(), lines.back().end(), [](auto& u) { return u.kind == Kind::Word; });
    };
    bool wrapped = false;  // the current line began at a wrap, where spaces are dropped
    // Ends the current line and removes its trailing spaces, so they do not shift centred or
    // right-aligned text.
    auto newLine = [&](bool atWrap) {
        wrapped = atWrap;
        while (!lines.back().empty() && lines.back().back().kind == Kind::Space) lines.back().pop_back();
        lines.emplace_back();
        x = 0;
    };
    for (std::size_t i = 0; i < units.size();) {
        Unit& u = units[i];
        if (u.kind == Kind::Newline) {
            newLine(false);
            ++i;
            continue;
        }
        if (u.kind == Kind::Space) {
            // Spaces at the start of a line are dropped after a wrap but kept as an indent after a
            // real newline or at the start of the text.
            if (!lines.back().empty() || !wrapped) {
                lines.back().push_back(u);
                x += u.width;
            }
            ++i;
            continue;
        }
        // A block: a word and every unit glued after it.
        std::size_t end = i + 1;
        float w = u.width;
        while (end < units.size() && units[end].kind == Kind::Word && units[end].glued) w += units[end++].width;
        // With a limit of 100 and 80 already used, a block of 30 moves to the next line as a
        // whole.
        if (limit && x + w > limit && lineHasWord()) newLine(true);
        if (limit && w > limit) {
            // Longer than a whole line: break it between characters.
            for (std::size_t k = i; k < end; ++k) {
                std::string_view t = units[k].text;
                for (std::size_t j = 0; j < t.size();) {
                    std::size_t n = Utf8Next(t, j, nullptr);
                    Unit ch{std::string(t.substr(j, n)), units[k].run, Kind::Word, true};
                    ch.width = UnitWidth(font, ch.text, runs[ch.run]);
                    // The word test lets every line take at least one character, even one wider
                    // than the limit, so the loop cannot produce empty lines.
                    if (x + ch.width > limit && lineHasWord()) newLine(true);
                    lines.back().push_back(ch);
                    x += ch.width;
                    j += n;
                }
            }
        } else {
            for (std::size_t k = i; k < end; ++k) lines.back().push_back(units[k]);
            x += w;
        }
        i = end;
    }
    while (!lines.back().empty() && lines.back().back().kind == Kind::Space) lines.back().pop_back();

    // Pieces: neighbouring units of one run become one string; lines share a baseline.
    struct LineOut {
        std::vector<Piece> pieces;
        float width = 0, height = 0;
    };
    std::vector<LineOut> laid;
    float totalHeight = 0, widest = 0;
    for (auto& line : lines) {
        LineOut lo;
        int ascent = 0, lineHeight = 0;
        std::vector<std::pair<std::string, int>> groups;
        for (auto& u : line) {
            // Joining units of one run also reunites words that were split into characters above,
            // so a stretch of one style needs a single texture.
            if (!groups.empty() && groups.back().second == u.run) groups.back().first += u.text;
            else groups.push_back({u.text, u.run});
        }
        // A blank line has no run to measure, so the base font gives it its height.
        if (groups.empty()) {
            ascent = font.Ascent(FaceOf(base));
            lineHeight = font.LineHeight(FaceOf(base));
        }
        for (auto& [t, r] : groups) {
            ascent = std::max(ascent, font.Ascent(FaceOf(runs[r])));
            lineHeight = std::max(lineHeight, font.LineHeight(FaceOf(runs[r])));
        }
        float px = 0;
        for (auto& [t, r] : groups) {
            auto face = FaceOf(runs[r]);
            if (runs[r].sprite >= 0) {
                // Sits on the baseline like a capital, a little below it like the letters' tails.
                const float size = static_cast<float>(runs[r].size);
                Piece p;
                p.text = t;
                p.color = runs[r].color;
                p.sprite = runs[r].sprite;
                // At size 40 with a line ascent of 38 the top is 38 - 34 = 4 and the bottom 44,
                // which is 6 below the baseline.
                p.rect = {px, static_cast<float>(ascent) - std::round(size * 0.85f), size, size};
                px += size;
                lo.pieces.push_back(std::move(p));
                continue;
            }
            float w = static_cast<float>(font.Width(t, face));
            Piece p;
            p.text = t;
            p.color = runs[r].color;
            p.texture = font.Render(t, face);
            // Moves smaller text down to the shared baseline: ascent 20 in a line of ascent 38
            // starts at y 18.
            float y = static_cast<float>(ascent - font.Ascent(face));
            float h = p.texture ? static_cast<float>(p.texture->Height()) : 0;
            float tw = p.texture ? static_cast<float>(p.texture->Width()) : w;
            p.rect = {px, y, tw, h};
            // Advances by the measured width, not the texture's, and does so for blank strings
            // too, which take up room but give no piece.
            px += w;
            bool blank = t.find_first_not_of(' ') == std::string::npos;
            if (p.texture && !blank) lo.pieces.push_back(std::move(p));
        }
        lo.width = px;
        lo.height = lineHeight * s.lineSpacing;
        widest = std::max(widest, lo.width);
        totalHeight += lo.height;
        laid.push_back(std::move(lo));
    }
    if (!laid.empty() && s.lineSpacing != 1) {
        // The last line needs its own height only, not the spacing to a next one.
        totalHeight += laid.back().height / s.lineSpacing - laid.back().height;
    }

    int a = static_cast<int>(s.alignment);
    // Relies on TextAnchor being listed row by row, three to a row. MiddleRight is 5, so the
    // column is 2 and the row 1, giving factors 1 and 0.5.
    float hx = (a % 3) * 0.5f, vy = (a / 3) * 0.5f;
    float top = std::round((box.y - totalHeight) * vy);
    for (auto& lo : laid) {
        // Negative when the line is wider than the box; centred text then sticks out on both
        // sides. Rounding keeps pieces on whole pixels.
        float left = std::round((box.x - lo.width) * hx);
        for (auto& p : lo.pieces) {
            p.rect.x = std::round(p.rect.x + left);
            p.rect.y = std::round(p.rect.y + top);
            out.pieces_.push_back(std::move(p));
        }
        top += lo.height;
    }
    out.preferred_ = {widest, totalHeight};
    out.lines_ = static_cast<int>(laid.size());
    return out;
}

}  // namespace engine
