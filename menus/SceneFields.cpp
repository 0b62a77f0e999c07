/*
 * Reads optional materials and sprites from scene data without disturbing a field whose key is
 * missing.
 */
#include "menus/SceneFields.h"

#include <string>

namespace Sticker::SceneFields {

void ReadMaterial(const engine::FieldReader& fields, const char* key, engine::MaterialPtr& material) {
    if (fields.Has(key)) material = engine::Material::Read(fields.Json()[key], fields.Origin());
}

void ReadSprite(const engine::FieldReader& fields, const char* key, engine::SpritePtr& sprite) {
    // The empty default sends a missing key and an empty path the same way.
    const std::string path = fields.Get<std::string>(key, "");
    if (!path.empty()) sprite = engine::Sprite::Load(path);
}

}  // namespace Sticker::SceneFields
