/*
 * Looks up a material's named properties and builds materials from template JSON. Each kind of
 * value has its own map, so one name can hold both a colour and a float, and the getter called
 * decides which is found. Read() fills a new material through the public setters and returns it
 * only when every property was understood.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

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

std::shared_ptr<Material> Material::Read(const nlohmann::ordered_json& json, std::string_view origin) {
    auto refuse = [&](const std::string& why) {
        Log::Error("Template " + std::string(origin) + ": material " + why);
        return std::shared_ptr<Material>();
    };
    if (json.is_string()) return std::make_shared<Material>(json.get<std::string>());
    // Anything but an object takes end() here, so arrays, numbers and null are refused along with
    // objects that have no shader.
    auto shader = json.is_object() ? json.find("shader") : json.end();
    if (shader == json.end() || !shader->is_string()) return refuse("needs a shader name");
    auto m = std::make_shared<Material>(shader->get<std::string>());
    for (const auto& [key, value] : json.items()) {
        if (key == "shader") continue;
        if (value.is_number()) {
            m->SetFloat(key, value.get<float>());
        } else if (value.is_array() && (value.size() == 3 || value.size() == 4) &&
                   std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); })) {
            // Three numbers mean an opaque colour: [1, 0.5, 0] is stored with alpha 1.
            m->SetColor(key, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                              value.size() == 4 ? value[3].get<float>() : 1.0f});
        } else {
            // One bad property refuses the whole material, dropping those already set. A string
            // value, such as a texture name, ends here too.
            return refuse("property " + key + " is neither a number nor a colour");
        }
    }
    return m;
}

bool Material::HasProperty(const std::string& property) const {
    return colors_.contains(property) || floats_.contains(property) || textures_.contains(property);
}

}  // namespace engine
