/*
 * Turns label text with inline tags into runs of one style each, and reads colour values.
 * ParseRichText walks the text once: characters gather in the current run, and a recognised tag
 * closes that run, changes the open-tag state and starts a new run styled from that state. Sprite
 * tags become runs of their own, and text that fails as a tag is kept as characters. StripRichText
 * goes through the same parser, so both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // The size test keeps a lone quote from counting as both ends; the two quotes must be of the
    // same kind.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Tags still open. Colours and sizes are stacks, so closing one brings back the one around it;
// bold and italic are counts, so nested tags need as many closings.
struct TagState {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0, italic = 0;
};

// Applies one tag's body (between < and >); false when it is not a tag we know.
// The picture index of <sprite=N/> or <sprite=N>, or -1 when the tag is another one.
int SpriteTag(std::string_view tag) {
    if (!tag.starts_with("sprite=")) return -1;
    auto v = tag.substr(7);
    // The slash goes before the quotes are looked at, so a quoted number followed by a slash also
    // reads.
    if (v.ends_with('/')) v.remove_suffix(1);
    v = Unquote(v);
    int n = -1;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole value must be a number: 3x stops early and is refused, and a negative one is
    // refused because -1 means no sprite tag.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n < 0) return -1;
    return n;
}

bool ApplyTag(std::string_view tag, TagState& s, const TextRun& current, float sizeScale) {
    if (tag == "b") return ++s.bold, true;
    if (tag == "i") return ++s.italic, true;
    // With nothing open the count stays at zero and the result is false, which makes the caller
    // keep the tag as text.
    if (tag == "/b") return s.bold > 0 && (--s.bold, true);
    if (tag == "/i") return s.italic > 0 && (--s.italic, true);
    if (tag == "/color") return !s.colors.empty() && (s.colors.pop_back(), true);
    if (tag == "/size") return !s.sizes.empty() && (s.sizes.pop_back(), true);
    if (tag.starts_with("color=")) {
        auto c = ParseHtmlColor(Unquote(tag.substr(6)));
        if (!c) return false;
        s.colors.push_back(*c);
        return true;
    }
    if (tag.starts_with("size=")) {
        auto v = Unquote(tag.substr(5));
        bool percent = !v.empty() && v.back() == '%';
        if (percent) v.remove_suffix(1);
        float n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || ec != std::errc() || end != v.data() + v.size() || n <= 0) return false;
        // A percentage is of the size in force at the tag, so sizeScale is not applied to it: 50%
        // inside 40 gives 20, and 50% inside that gives 10. A plain size does take sizeScale, so
        // 30 at scale 1.5 gives 45.
        int size = percent ? static_cast<int>(current.size * n / 100 + 0.5f) : static_cast<int>(n * sizeScale + 0.5f);
        s.sizes.push_back(std::clamp(size, 1, 1000));
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.starts_with('#')) {
        auto hex = text.substr(1);
        std::array<int, 8> d{};
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (std::size_t i = 0; i < hex.size(); ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
        std::array<float, 4> ch{1, 1, 1, 1};
        bool shortForm = hex.size() <= 4;
        std::size_t channels = shortForm ? hex.size() : hex.size() / 2;
        // Multiplying a short digit by 17 equals writing it twice: F80 gives 255, 136 and 0. The
        // long form joins two digits, so 80 gives 128. Alpha stays 1 when absent.
        for (std::size_t i = 0; i < channels; ++i)
            ch[i] = (shortForm ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    static constexpr std::pair<std::string_view, std::array<int, 3>> kNames[] = {
        {"red", {255, 0, 0}},       {"cyan", {0, 255, 255}},     {"blue", {0, 0, 255}},
        {"darkblue", {0, 0, 160}},  {"lightblue", {173, 216, 230}}, {"purple", {128, 0, 128}},
        {"yellow", {255, 255, 0}},  {"lime", {0, 255, 0}},        {"fuchsia", {255, 0, 255}},
        {"white", {255, 255, 255}}, {"silver", {192, 192, 192}},  {"grey", {128, 128, 128}},
        {"gray", {128, 128, 128}},  {"black", {0, 0, 0}},         {"orange", {255, 165, 0}},
        {"brown", {165, 42, 42}},   {"maroon", {128, 0, 0}},      {"green", {0, 128, 0}},
        {"olive", {128, 128, 0}},   {"navy", {0, 0, 128}},        {"teal", {0, 128, 128}},
        {"aqua", {0, 255, 255}},    {"magenta", {255, 0, 255}},
    };
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto& [name, rgb] : kNames)
        if (lower == name) return Color{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1};
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base, float sizeScale) {
    std::vector<TextRun> runs;
    TagState state;
    auto style = [&] {
        TextRun r = base;
        r.text.clear();
        if (!state.colors.empty()) r.color = state.colors.back();
        if (!state.sizes.empty()) r.size = state.sizes.back();
        r.bold = base.bold || state.bold > 0;
        r.italic = base.italic || state.italic > 0;
        return r;
    };
    TextRun current = style();
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            auto close = text.find('>', i + 1);
            auto nextOpen = text.find('<', i + 1);
            // A tag must close before another opening bracket appears; otherwise this bracket
            // stays text. With no further opening, nextOpen is npos, the largest value, and the
            // test passes.
            if (close != std::string_view::npos && close < nextOpen) {
                if (int sprite = SpriteTag(text.substr(i + 1, close - i - 1)); sprite >= 0) {
                    if (!current.text.empty()) runs.push_back(std::move(current));
                    TextRun picture = style();
                    picture.sprite = sprite;
                    picture.text = kInlineSpriteText;
                    runs.push_back(std::move(picture));
                    current = style();
                    i = close + 1;
                    continue;
                }
            }
            if (close != std::string_view::npos && close < nextOpen &&
                ApplyTag(text.substr(i + 1, close - i - 1), state, current, sizeScale)) {
                // The state has changed by now, but current still has the style it began with, so
                // the text before the tag keeps its look.
                if (!current.text.empty()) runs.push_back(std::move(current));
                current = style();
                i = close + 1;
                continue;
            }
        }
        current.text += text[i++];
    }
    if (!current.text.empty()) runs.push_back(std::move(current));
    // Neighbours in one style become one run (a tag that changed nothing).
    std::vector<TextRun> merged;
    // Pictures never merge, since SameStyle is false for them; two in a row stay two runs.
    for (auto& r : runs) {
        if (!merged.empty() && merged.back().SameStyle(r)) merged.back().text += r.text;
        else merged.push_back(std::move(r));
    }
    return merged;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& r : ParseRichText(text, TextRun{}))
        if (r.sprite < 0) out += r.text;
    return out;
}

}  // namespace engine
