#pragma once
// A material: a shader name and a bag of named properties (colours, floats, textures). The render
// device draws it with the shader program of that name ("tint", "grey", or the game's own from
// content) and fills the program's uniforms from the properties of the same names.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    // Multiplies the picture by "_Color" (the default shader).
    static constexpr const char* kTint = "tint";
    // Greyscale of the picture, then multiplied by "_Color".
    static constexpr const char* kGrey = "grey";
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";

    explicit Material(std::string shader = kTint) : shader_(std::move(shader)) {}

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    // Shader ints (a dial's whole degrees).
    void SetInt(const std::string& property, int v) { ints_[property] = v; }
    int GetInt(const std::string& property, int fallback = 0) const {
        auto it = ints_.find(property);
        return it == ints_.end() ? fallback : it->second;
    }
    void SetTexture(const std::string& property, TexturePtr t) { textures_[property] = std::move(t); }
    Color GetColor(const std::string& property, Color fallback = Color::White()) const;
    float GetFloat(const std::string& property, float fallback = 0) const;
    TexturePtr GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    Color color() const { return GetColor(kColor); }
    void SetColor(Color c) { SetColor(kColor, c); }
    TexturePtr mainTexture() const { return GetTexture(kMainTex); }

    // True when drawing goes through the built-in greyscale shader.
    bool IsGrey() const { return shader_ == kGrey; }

    // A material as templates write it: a shader name, or {"shader": name, property: value...}
    // with numbers for floats and [r, g, b(, a)] for colours. Null (logged) for anything else.
    static std::shared_ptr<Material> Read(const nlohmann::ordered_json& json, std::string_view origin);

    // A private copy (what the game calls a material instance).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::string shader_;
    std::string name_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, TexturePtr> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
