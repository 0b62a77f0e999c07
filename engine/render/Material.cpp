#include "engine/render/Material.h"

namespace engine {

Color Material::GetColor(const std::string& property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

TexturePtr Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    return colors_.contains(property) || floats_.contains(property) || textures_.contains(property);
}

}  // namespace engine
