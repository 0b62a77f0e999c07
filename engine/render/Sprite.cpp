#include "engine/render/Sprite.h"

namespace engine {

SpritePtr Sprite::Create(TexturePtr texture, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = texture->Name();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

SpritePtr Sprite::LoadFile(const std::string& path, Vector2 pivot, float pixelsPerUnit) {
    return Create(Texture::LoadFile(path), pivot, pixelsPerUnit);
}

}  // namespace engine
