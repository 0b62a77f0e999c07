#pragma once
// Fetches pictures by URL and hands them to a callback as textures, keeping recent ones in memory
// and, when asked, a copy in the data folder ("<data>/Caches/Image/<md5 of the URL><ext>"). One
// loader per run, from HttpManager::GetImageLoder().
//
// Only http and https addresses are fetched. The disk copy is read from its own path; its memory
// entry and callback key are "file://" + that path. A reply above 16 MB, or a PNG or JPEG larger
// than 4096 x 4096, is refused before it is decoded; anything that is not PNG or JPEG too. A
// failed fetch is logged and never calls back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace TiravoFramework {

class ImageLoder {
public:
    using Callback = std::function<void(engine::TexturePtr)>;
    using KeyedCallback = std::function<void(engine::TexturePtr, const std::string&)>;

    static constexpr std::size_t kMaxReplyBytes = 16u * 1024u * 1024u;
    static constexpr int kMaxPictureSide = 4096;

    struct CacheImage {
        std::string url;
        engine::TexturePtr texture;
        engine::SpritePtr sprite;
    };

    // Memory hits call back at once, everything else later from a routine (never on failure).
    void GetTexture(const std::string& url, Callback callback, bool cacheToMemory, bool cacheToLocal);
    void GetTexture(const std::string& url, KeyedCallback callback, bool cacheToMemory, bool cacheToLocal);
    // Empties the memory cache; the disk copies stay.
    void Clear();
    // "file://" + GetPath(url).
    std::string GetCahePath(const std::string& url) const;
    // The disk-cache path of the URL (creating the folder), or "" when the run keeps no files.
    std::string GetPath(const std::string& url) const;

    const std::vector<CacheImage>& MemoryCache() const { return allLoadsTexture; }

    // ".jpg", ".jpeg" or ".png" from the last segment of the URL's path, in lower case; ".png" for
    // anything else. Query and fragment are not looked at.
    static std::string CacheExtension(std::string_view url);
    // Width and height from a PNG or JPEG header, without decoding; absent for other data.
    static std::optional<std::pair<int, int>> PictureSize(std::string_view bytes);

private:
    engine::TexturePtr GetTexture(const std::string& url) const;
    void Cache(const std::string& url, engine::TexturePtr texture);
    engine::Routine DownloadTexture(std::string url, KeyedCallback callback, bool cacheToMemory, bool cacheToLocal);
    engine::Routine ReadLocalCopy(std::string path, KeyedCallback callback, bool cacheToMemory);
    // The texture of a reply or a disk copy, or null with the reason logged.
    static engine::TexturePtr Decode(const std::string& bytes, const std::string& url);
    void Store(const std::string& url, const engine::Texture& texture) const;

    std::vector<CacheImage> allLoadsImage;    // never filled; emptied by Clear
    std::vector<CacheImage> allLoadsTexture;  // oldest first
    std::int32_t _maxCacheCount = 50;
};

}  // namespace TiravoFramework
