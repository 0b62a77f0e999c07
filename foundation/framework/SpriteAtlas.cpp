/*
 * Builds sprite atlases from JSON descriptions and keeps them in a registry that lives as long as
 * the engine run. Load looks in the registry first, then reads the file through ReadAtlas and
 * stores the result. Register puts atlases into the same registry, which is why they win over
 * files.
 */
#include "foundation/framework/SpriteAtlas.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace TiravoFramework {
namespace {

struct AtlasRegistry {
    std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
};

AtlasRegistry& Registry() { return engine::Engine::Current().RunLocal<AtlasRegistry>(); }

std::shared_ptr<const SpriteAtlas> ReadAtlas(const nlohmann::json& json, std::string_view origin) {
    const std::string where = "SpriteAtlas " + std::string(origin) + ": ";
    // at() throws on a missing key, here and below; Load catches it, so one malformed entry gives
    // up the whole atlas, while a rect outside the texture costs just that sprite.
    engine::SpritePtr sheet = engine::Sprite::Load(json.at("texture").get<std::string>());
    if (!sheet || !sheet->texture) {
        engine::Log::Error(where + "no texture");
        return nullptr;
    }
    const float width = static_cast<float>(sheet->texture->Width());
    const float height = static_cast<float>(sheet->texture->Height());
    std::vector<engine::SpritePtr> sprites;
    for (const auto& entry : json.at("sprites")) {
        const std::string name = entry.at("name").get<std::string>();
        const auto& r = entry.at("rect");
        engine::Rect rect{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
        // On a texture 64 wide, x 60 with width 8 ends at 68 and is rejected; x 56 with width 8
        // ends exactly at 64 and is kept.
        if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > width ||
            rect.yMax() > height) {
            engine::Log::Error(where + "sprite " + name + " lies outside its texture");
            continue;
        }
        engine::Vector2 pivot{0.5f, 0.5f};
        if (auto p = entry.find("pivot"); p != entry.end()) pivot = {p->at(0).get<float>(), p->at(1).get<float>()};
        auto sprite = engine::Sprite::Create(sheet->texture, rect, pivot, entry.value("pixelsPerUnit", 100.0f));
        sprite->name = name;
        sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SpriteAtlas>(std::move(sprites));
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::vector<engine::SpritePtr> sprites) : sprites_(std::move(sprites)) {}

std::vector<engine::SpritePtr> SpriteAtlas::GetSprites() const {
    std::vector<engine::SpritePtr> copies;
    copies.reserve(sprites_.size());
    // Each call makes new sprite objects, and null entries are left out, so the result can be
    // shorter than spriteCount().
    for (const auto& s : sprites_)
        if (s) copies.push_back(std::make_shared<engine::Sprite>(*s));
    return copies;
}

void SpriteAtlas::Register(std::string path, std::shared_ptr<const SpriteAtlas> atlas) {
    // Replaces an atlas already held under the path, whether registered or read from a file.
    Registry().atlases.insert_or_assign(std::move(path), std::move(atlas));
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
    auto& atlases = Registry().atlases;
    if (auto it = atlases.find(path); it != atlases.end()) return it->second;
    auto text = engine::Resources::LoadText(std::string(path) + ".atlas");
    if (!text) return nullptr;
    std::shared_ptr<const SpriteAtlas> atlas;
    try {
        atlas = ReadAtlas(nlohmann::json::parse(*text), path);
    } catch (const std::exception& e) {
        engine::Log::Error("SpriteAtlas: " + std::string(path) + " is unreadable: " + e.what());
    }
    // A failed read is not stored, so the next Load of this path tries the file again.
    if (atlas) atlases.emplace(std::string(path), atlas);
    return atlas;
}

}  // namespace TiravoFramework
