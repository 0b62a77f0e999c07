#pragma once
// A picture in memory: RGBA pixels that sprites, text and screen captures share. A texture knows
// nothing of a render device; each device uploads it on first use and keeps its copy for as long
// as the texture lives.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    static constexpr Color32 From(Color c) {
        auto byte = [](float v) { return static_cast<std::uint8_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A PNG (or any format SDL2_image reads) from a file path; null, with an error in the log,
    // when it cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // A texture filled with one colour.
    static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {});
    // Pixels row by row from the top; null when the count does not match the size.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const Color32> pixels);
    // Takes over a surface of any format (converted to RGBA); null for a null surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Pixel (x, y) from the top-left corner; transparent black outside the picture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);
    std::span<const Color32> Pixels() const;
    std::span<Color32> MutablePixels();  // counts as a change of the picture

    bool SavePng(const std::string& path) const;
    // Gives fully transparent pixels the colour of a visible neighbour (alpha stays 0), so that
    // filtering at the edge of a shape does not blend in a dark fringe. Done for loaded files.
    void BleedEdges();

    // Identity and change count, so a device knows when its uploaded copy is stale.
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }
    // Lives exactly as long as the texture; a device holds a weak reference to it.
    std::weak_ptr<void> LifeToken() const { return life_; }
    SDL_Surface* Surface() const { return surface_; }

private:
    Texture(SDL_Surface* rgbaSurface, std::string name);

    SDL_Surface* surface_;
    int width_, height_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
    std::shared_ptr<void> life_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
