/*
 * Keeps pictures as SDL surfaces and reads and writes them through SDL_image. Every factory ends
 * in FromSurface, which ensures RGBA32 with no padding between rows; the flat pixel spans and the
 * index y * width + x depend on that. Fill, SetPixel and BleedEdges write through MutablePixels,
 * which raises the version a device compares with its uploaded copy.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// Numbers start at 1 and are not handed out again when a texture dies, unlike an address.
std::uint64_t NextTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}

SDL_Surface* NewRgbaSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

// Takes ownership of the surface, which must not be null because its size is read here; the
// destructor frees it.
Texture::Texture(SDL_Surface* rgbaSurface, std::string name)
    : surface_(rgbaSurface), width_(rgbaSurface->w), height_(rgbaSurface->h), name_(std::move(name)),
      id_(NextTextureId()), life_(std::make_shared<char>(0)) {}

Texture::~Texture() { SDL_FreeSurface(surface_); }

TexturePtr Texture::LoadFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Texture: cannot read " + path + ": " + IMG_GetError());
        return nullptr;
    }
    // "a/hero.png" becomes "hero". Without a slash the search gives npos, and adding 1 wraps to 0,
    // so the whole path is kept.
    auto name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
    auto t = FromSurface(loaded, name);
    if (t) t->BleedEdges();
    return t;
}

TexturePtr Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    // The pitch is checked as well, since a surface in the right format may still have padded
    // rows.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || surface->pitch != surface->w * 4) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The caller's surface is given up whether or not the conversion worked, so callers must
        // not free it or use it again.
        SDL_FreeSurface(surface);
        if (!rgba || rgba->pitch != rgba->w * 4) {
            Log::Error(std::string("Texture: cannot convert pixels: ") + SDL_GetError());
            SDL_FreeSurface(rgba);
            return nullptr;
        }
    }
    // Without blending, a blit from this surface copies colour and alpha as they are.
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    return TexturePtr(new Texture(rgba, std::move(name)));
}

TexturePtr Texture::Create(int width, int height, Color32 fill) {
    if (width <= 0 || height <= 0) return nullptr;
    auto t = FromSurface(NewRgbaSurface(width, height));
    if (t) t->Fill(fill);
    return t;
}

TexturePtr Texture::FromPixels(int width, int height, std::span<const Color32> pixels) {
    // The cast comes before the multiplication so that a large size does not overflow int.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) {
        Log::Error("Texture: pixel count does not match the size");
        return nullptr;
    }
    auto t = FromSurface(NewRgbaSurface(width, height));
    // One copy covers all rows because FromSurface has ruled out padding.
    if (t) std::memcpy(t->surface_->pixels, pixels.data(), pixels.size_bytes());
    return t;
}

std::span<const Color32> Texture::Pixels() const {
    return {static_cast<const Color32*>(surface_->pixels), static_cast<std::size_t>(width_) * height_};
}

// The version rises when the span is handed out, not when it is written. Code that keeps the span
// and writes later must call MarkChanged itself.
std::span<Color32> Texture::MutablePixels() {
    MarkChanged();
    return {static_cast<Color32*>(surface_->pixels), static_cast<std::size_t>(width_) * height_};
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return Pixels()[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Each call raises the version, so larger edits do better to take MutablePixels once.
    MutablePixels()[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Texture::Fill(Color32 c) {
    auto px = MutablePixels();
    std::fill(px.begin(), px.end(), c);
}

void Texture::BleedEdges() {
    std::vector<Color32> src(Pixels().begin(), Pixels().end());
    auto px = MutablePixels();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Color32& p = px[static_cast<std::size_t>(y) * width_ + x];
            if (p.a != 0) continue;
            // Sides come before diagonals and the first visible neighbour wins: next to (200, 30,
            // 30, 255) the pixel becomes (200, 30, 30, 0). Colour spreads by one pixel only, since
            // filled pixels keep alpha 0 and do not serve as a source.
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                const Color32& n = src[static_cast<std::size_t>(ny) * width_ + nx];
                if (n.a == 0) continue;
                p = {n.r, n.g, n.b, 0};
                break;
            }
        }
}

bool Texture::SavePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("Texture: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
