/*
 * Opens one font file at the sizes and styles asked for and turns strings into textures. Face()
 * opens each size and style once, and both the measuring methods and Render() go through it.
 * Render() adds a second cache: lru_ holds the textures, latest used first, and index_ points into
 * it by key, so the two must change together.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine {

namespace {
constexpr int kMaxSize = 1000;
int Style(const FontFace& f) { return (f.bold ? TTF_STYLE_BOLD : 0) | (f.italic ? TTF_STYLE_ITALIC : 0); }
}  // namespace

std::shared_ptr<Font> Font::Open(const std::string& path, int faceIndex) {
    std::shared_ptr<Font> font(new Font(path, faceIndex));
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: SDL_ttf does not start: ") + TTF_GetError());
        return nullptr;
    }
    // Set only after TTF_Init() succeeds, so the destructor calls TTF_Quit() just for a start that
    // happened.
    font->ttfInitialised_ = true;
    // Opening the default face now makes an unreadable file fail here instead of at the first
    // label.
    if (!font->Face(FontFace{})) return nullptr;
    return font;
}

Font::~Font() {
    lru_.clear();
    // Faces have to be closed before TTF_Quit() shuts the library down.
    for (auto& [key, f] : faces_) TTF_CloseFont(f);
    if (ttfInitialised_) TTF_Quit();
}

TTF_Font* Font::Face(const FontFace& face) {
    int size = std::clamp(face.size, 1, kMaxSize);
    // Style() gives 0 to 3, so size * 4 leaves room for it: size 40 in bold is 161, and no two
    // faces share a key.
    int key = size * 4 + Style(face);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), size, faceIndex_);
    if (!f) {
        Log::Error("Font: cannot open " + path_ + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(f, Style(face));
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    faces_[key] = f;
    return f;
}

int Font::LineHeight(const FontFace& face) {
    auto* f = Face(face);
    return f ? TTF_FontLineSkip(f) : face.size;
}

int Font::Ascent(const FontFace& face) {
    auto* f = Face(face);
    return f ? TTF_FontAscent(f) : face.size;
}

int Font::Descent(const FontFace& face) {
    auto* f = Face(face);
    return f ? -TTF_FontDescent(f) : 0;
}

int Font::Width(std::string_view utf8, const FontFace& face) {
    auto* f = Face(face);
    if (!f || utf8.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h);
    return w;
}

bool Font::HasGlyph(char32_t codePoint) {
    auto* f = Face(FontFace{});
    return f && TTF_GlyphIsProvided32(f, codePoint) != 0;
}

TexturePtr Font::Render(std::string_view utf8, const FontFace& face) {
    if (utf8.empty()) return nullptr;
    // Uses the same clamp as Face(), so sizes 1000 and 2000 share one entry. The bar keeps the
    // number apart from text that begins with digits.
    std::string key = std::to_string(std::clamp(face.size, 1, kMaxSize) * 4 + Style(face)) + '|';
    key += utf8;
    if (auto it = index_.find(key); it != index_.end()) {
        // splice moves the node without invalidating the iterator kept in index_.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    auto* f = Face(face);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Error(std::string("Font: cannot draw text: ") + TTF_GetError());
        return nullptr;
    }
    auto texture = Texture::FromSurface(s, "text");
    if (!texture) return nullptr;
    lru_.push_front({key, texture});
    index_[key] = lru_.begin();
    while (lru_.size() > capacity_) {
        // The index entry goes first, because its key is read from the list node that is popped
        // next.
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return texture;
}

void Font::SetCacheCapacity(std::size_t n) {
    capacity_ = std::max<std::size_t>(n, 1);
    while (lru_.size() > capacity_) {
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

}  // namespace engine
