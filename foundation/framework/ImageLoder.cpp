/*
 * Answers picture requests from the cheapest source that has them: the in-memory list, then the
 * disk copy, then a web download. The first answers inside the call; the other two run as routines
 * that pass their bytes through the same Decode, call back, and then fill the caches. A picture
 * can sit in memory under two keys, its web address after a download or its file address after a
 * disk read, so a request looks for both. Bytes are measured and their header parsed before
 * SDL_image sees them, which keeps size limits ahead of any pixel allocation.
 */
#include "foundation/framework/ImageLoder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/device/Device.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {
namespace {

constexpr std::string_view kFileScheme = "file://";

std::string Lower(std::string_view text) {
    std::string out(text);
    // The inner cast matters: std::tolower is undefined for a negative char, which bytes above
    // 0x7F are where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsWebAddress(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// The caller must have checked that at + 1 is inside the data. Bytes 0x01 0x40 give 256 + 64 =
// 320.
int BigEndian16(std::string_view b, std::size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

}  // namespace

// ---- lookups

void ImageLoder::GetTexture(const std::string& url, Callback callback, bool cacheToMemory, bool cacheToLocal) {
    // The two-parameter lambda converts only to KeyedCallback, so this reaches the other overload
    // and does not call itself.
    GetTexture(
        url, [callback = std::move(callback)](engine::TexturePtr texture, const std::string&) {
            if (callback) callback(std::move(texture));
        },
        cacheToMemory, cacheToLocal);
}

void ImageLoder::GetTexture(const std::string& url, KeyedCallback callback, bool cacheToMemory, bool cacheToLocal) {
    if (engine::TexturePtr texture = GetTexture(url)) {
        if (callback) callback(texture, url);
        return;
    }
    const std::string path = GetPath(url);
    if (!path.empty()) {
        // A picture read from disk earlier was remembered under this key, not under the web
        // address, so the first lookup cannot have found it.
        const std::string fileUrl = std::string(kFileScheme) + path;
        if (engine::TexturePtr texture = GetTexture(fileUrl)) {
            if (callback) callback(texture, fileUrl);
            return;
        }
        std::error_code error;
        // Without cacheToLocal an existing disk copy is passed over and the picture is downloaded
        // again. The error_code overload keeps a failing file system from throwing here.
        if (cacheToLocal && std::filesystem::is_regular_file(path, error)) {
            RoutineManager::Instance().StartRoutine(ReadLocalCopy(path, std::move(callback), cacheToMemory));
            return;
        }
    }
    // Only the web is fetched: an address from a server must not read local files.
    if (!IsWebAddress(url)) {
        engine::Log::Warning("doload image fail url:" + HttpManager::MaskIdentifiers(url) + " (only http and https are fetched)");
        return;
    }
    RoutineManager::Instance().StartRoutine(DownloadTexture(url, std::move(callback), cacheToMemory, cacheToLocal));
}

engine::TexturePtr ImageLoder::GetTexture(const std::string& url) const {
    // Linear search from the oldest entry; if two downloads of one address both stored a texture,
    // the older one is returned. A hit does not move the entry, so eviction goes by age and not by
    // use.
    for (const CacheImage& entry : allLoadsTexture)
        if (entry.url == url) return entry.texture;
    return nullptr;
}

void ImageLoder::Cache(const std::string& url, engine::TexturePtr texture) {
    // Once full, a new texture only makes room (the next one is kept).
    if (allLoadsTexture.size() > static_cast<std::size_t>(_maxCacheCount)) {
        // The comparison is strict: with a limit of 50 the 51st texture is still stored, and the
        // next call removes the oldest and stores nothing, leaving 50.
        allLoadsTexture.erase(allLoadsTexture.begin());
        return;
    }
    allLoadsTexture.push_back({url, std::move(texture), nullptr});
}

void ImageLoder::Clear() {
    allLoadsImage.clear();
    allLoadsTexture.clear();
    // Must follow the two clears, since until then the lists themselves still hold the textures.
    engine::Resources::UnloadUnused();
}

// ---- disk cache

std::string ImageLoder::CacheExtension(std::string_view url) {
    url = url.substr(0, url.find('#'));
    url = url.substr(0, url.find('?'));
    if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
        const auto slash = url.find('/', scheme + 3);
        url = slash == std::string_view::npos ? std::string_view{} : url.substr(slash);
    }
    const std::string_view segment = url.substr(url.rfind('/') == std::string_view::npos ? 0 : url.rfind('/') + 1);
    const auto dot = segment.rfind('.');
    if (dot == std::string_view::npos) return ".png";
    const std::string ext = Lower(segment.substr(dot));
    return (ext == ".jpg" || ext == ".jpeg" || ext == ".png") ? ext : ".png";
}

std::string ImageLoder::GetPath(const std::string& url) const {
    const std::string data = engine::Device::persistentDataPath();
    if (data.empty()) return {};
    const std::string folder = data + "/Caches/Image/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The digest covers the whole address, query included, so two addresses that differ only in
    // their query get separate files. A folder that could not be created is not reported here; it
    // shows up when Store fails to write.
    return folder + Utility::Ecryption::MD5HashString(url) + CacheExtension(url);
}

std::string ImageLoder::GetCahePath(const std::string& url) const { return std::string(kFileScheme) + GetPath(url); }

void ImageLoder::Store(const std::string& url, const engine::Texture& texture) const {
    const std::string path = GetPath(url);
    if (path.empty()) return;
    // The picture is encoded again from its surface, in the format the file name promises,
    // whatever the server sent. A JPEG served from an address without a known extension is
    // therefore stored as PNG.
    const std::string ext = CacheExtension(url);
    // Written beside it and renamed, so a crash never leaves half a picture under the real name.
    const std::string part = path + ".part";
    const bool written = ext == ".png" ? IMG_SavePNG(texture.Surface(), part.c_str()) == 0
                                       : IMG_SaveJPG(texture.Surface(), part.c_str(), 90) == 0;
    std::error_code error;
    if (written) std::filesystem::rename(part, path, error);
    if (!written || error) {
        // Reached after a failed save or a failed rename; either can leave the partial file
        // behind.
        std::filesystem::remove(part, error);
        engine::Log::Warning("ImageLoder: cannot write the cached picture " + path);
    }
}

// ---- decoding

std::optional<std::pair<int, int>> ImageLoder::PictureSize(std::string_view b) {
    static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    // A PNG opens with an 8-byte signature, then a 4-byte chunk length and the type "IHDR" at 12.
    // Width is at 16 and height at 20, hence the 24 bytes needed.
    if (b.size() >= 24 && b.starts_with(kPng) && b.substr(12, 4) == "IHDR") {
        auto be32 = [&](std::size_t at) {
            return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
        };
        const std::uint32_t w = be32(16), h = be32(20);
        constexpr std::uint32_t kBig = 1u << 30;  // anything this wide is refused anyway
        // Clamping comes before the cast so that a huge unsigned value cannot turn negative:
        // 0xFFFFFFFF becomes 1073741824, which Decode then refuses.
        return std::pair<int, int>{static_cast<int>(std::min(w, kBig)), static_cast<int>(std::min(h, kBig))};
    }
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) return std::nullopt;
    std::size_t at = 2;
    // Four bytes cover the marker and its length field, so both can be read without another check.
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const int length = BigEndian16(b, at + 2);
        // The frame headers lie in 0xC0 to 0xCF, but 0xC4, 0xC8 and 0xCC in that range are not
        // frames and hold no dimensions.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            // After the length comes one precision byte, then height, then width, so the two are
            // swapped to return width first.
            return std::pair<int, int>{BigEndian16(b, at + 7), BigEndian16(b, at + 5)};
        }
        if (marker == 0xDA || length < 2) return std::nullopt;  // image data before any frame header
        // The length counts its own two bytes but not the marker. A first segment at 2 with length
        // 16 puts the next marker at 20. Lengths below 2 were refused above, so the loop always
        // moves forward.
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

engine::TexturePtr ImageLoder::Decode(const std::string& bytes, const std::string& url) {
    const std::string shown = HttpManager::MaskIdentifiers(url);
    if (bytes.size() > kMaxReplyBytes) {
        engine::Log::Warning("ImageLoder: refused " + shown + ": " + std::to_string(bytes.size()) + " bytes is above 16 MB");
        return nullptr;
    }
    const auto size = PictureSize(bytes);
    if (!size) {
        engine::Log::Warning("ImageLoder: refused " + shown + ": not a PNG or JPEG picture");
        return nullptr;
    }
    // A side of exactly 4096 passes. At four bytes a pixel, the largest accepted picture takes 64
    // MB once decoded, however small its compressed data was.
    if (size->first > kMaxPictureSide || size->second > kMaxPictureSide || size->first <= 0 || size->second <= 0) {
        engine::Log::Warning("ImageLoder: refused " + shown + ": " + std::to_string(size->first) + " x " +
                             std::to_string(size->second) + " is larger than 4096 x 4096");
        return nullptr;
    }
    // The stream reads directly from `bytes` without copying, so decoding must finish before this
    // function returns. The cast to int cannot overflow after the 16 MB check.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close the stream, on failure as well.
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        engine::Log::Warning("ImageLoder: cannot decode " + shown + ": " + IMG_GetError());
        return nullptr;
    }
    return engine::Texture::FromSurface(surface);
}

// ---- routines

engine::Routine ImageLoder::DownloadTexture(std::string url, KeyedCallback callback, bool cacheToMemory, bool cacheToLocal) {
    // The address and callback are taken by value because the routine outlives the call that
    // started it. The loader itself is used again after the wait, so it must still exist then.
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 30;  // pictures are larger than the API's replies
    request.maxReplyBytes = kMaxReplyBytes;
    // Shared by the reply handler and this routine, so a late reply still has somewhere to write
    // if the routine is already gone.
    auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
    HttpManager::Instance().Client().Send(std::move(request), [answer](const engine::HttpResponse& r) { *answer = r; });
    // A named predicate: this compiler destroys temporaries of a co_await expression twice.
    auto arrived = [answer] { return answer->has_value(); };
    co_await engine::Until(arrived);

    const engine::HttpResponse& response = **answer;
    engine::TexturePtr texture;
    if (!response.transportFailed && response.status >= 200 && response.status < 300) texture = Decode(response.body, url);
    if (!texture) {
        engine::Log::Warning("doload image fail url:" + HttpManager::MaskIdentifiers(url));
        co_return;
    }
    // The callback runs before either cache is filled, so a request for the same address made
    // inside it does not find this texture in memory yet.
    if (callback) engine::Engine::Guard("image callback", [&] { callback(texture, url); });
    if (cacheToMemory) Cache(url, texture);
    if (cacheToLocal) Store(url, *texture);
}

engine::Routine ImageLoder::ReadLocalCopy(std::string path, KeyedCallback callback, bool cacheToMemory) {
    co_await engine::NextFrame();  // like a fetch, the copy arrives in a later frame
    const std::string fileUrl = std::string(kFileScheme) + path;
    std::string bytes;
    std::error_code error;
    // The size is checked before reading, so an oversized file is never pulled into memory.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxReplyBytes) {
        engine::Log::Warning("ImageLoder: refused " + fileUrl + ": unreadable or above 16 MB");
        engine::Log::Warning("doload image fail url:" + fileUrl);
        co_return;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    engine::TexturePtr texture = Decode(bytes, fileUrl);
    if (!texture) {
        engine::Log::Warning("doload image fail url:" + fileUrl);
        co_return;
    }
    if (callback) engine::Engine::Guard("image callback", [&] { callback(texture, fileUrl); });
    if (cacheToMemory) Cache(fileUrl, texture);
}

}  // namespace TiravoFramework
