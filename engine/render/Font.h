#pragma once
// A TrueType font at any pixel size, through SDL2_ttf. Strings are drawn white (the renderer
// tints them) and kept in a small cache, so a label that does not change costs one texture.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFace {
    int size = 40;  // pixels
    bool bold = false;
    bool italic = false;
};

class Font {
public:
    // Latin and simplified Chinese in one face.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Null, with an error in the log, when the file is not a font we can read.
    static std::shared_ptr<Font> Open(const std::string& path = kDefaultPath, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return path_; }
    int LineHeight(const FontFace& face);  // distance between baselines
    int Ascent(const FontFace& face);
    int Descent(const FontFace& face);     // below the baseline, positive
    int Width(std::string_view utf8, const FontFace& face);
    bool HasGlyph(char32_t codePoint);
    // The string in white on transparent; null for an empty string.
    TexturePtr Render(std::string_view utf8, const FontFace& face);

    // How many rendered strings the cache keeps (least recently used go first).
    void SetCacheCapacity(std::size_t n);
    std::size_t CachedStrings() const { return lru_.size(); }

private:
    Font(std::string path, int faceIndex) : path_(std::move(path)), faceIndex_(faceIndex) {}
    TTF_Font* Face(const FontFace& face);

    std::string path_;
    int faceIndex_;
    bool ttfInitialised_ = false;
    std::map<int, TTF_Font*> faces_;  // by size and style
    struct Entry {
        std::string key;
        TexturePtr texture;
    };
    std::list<Entry> lru_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t capacity_ = 2048;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
