#pragma once
// Pictures and materials that a menu's scene data names by resource path or inline material.
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Sticker::SceneFields {

// Leaves the field as it is when the key is absent.
void ReadMaterial(const engine::FieldReader& fields, const char* key, engine::MaterialPtr& material);
// Leaves the field as it is when the key is absent or empty.
void ReadSprite(const engine::FieldReader& fields, const char* key, engine::SpritePtr& sprite);

}  // namespace Sticker::SceneFields
