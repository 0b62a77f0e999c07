#pragma once
// A sprite is a rectangle of a texture with a pivot and a pixel density: what sprite renderers
// and UI images show.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Edges that keep their size when a sliced image stretches, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
    TexturePtr texture;
    Rect rect;                     // in texture pixels, from the top-left corner
    Vector2 pivot{0.5f, 0.5f};     // normalised, from the bottom-left corner of rect
    float pixelsPerUnit = 100;
    SpriteBorder border;
    std::string name;
    // Collision outlines in pixels of rect from its bottom-left corner (none: the whole rect).
    std::vector<std::vector<Vector2>> physicsShape;

    Vector2 PixelSize() const { return {rect.width, rect.height}; }
    // Size in world units at the sprite's density.
    Vector2 WorldSize() const { return PixelSize() / (pixelsPerUnit > 0 ? pixelsPerUnit : 1); }

    // The whole texture, or a part of it; null for a null texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    // The sprite at a resource path under content/resources ("Sprites/Heart" reads
    // "Sprites/Heart.png"), shared for the run. An optional "<path>.sprite.json" gives pivot,
    // pixelsPerUnit, border ([left, bottom, right, top]) and physicsShape (outlines of [x, y]).
    // Null (logged) when missing.
    static std::shared_ptr<Sprite> Load(std::string_view resourcePath);
    // A sprite of the PNG at a file path; null (and an error in the log) when unreadable.
    static std::shared_ptr<Sprite> LoadFile(const std::string& path, Vector2 pivot = {0.5f, 0.5f},
                                            float pixelsPerUnit = 100);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
