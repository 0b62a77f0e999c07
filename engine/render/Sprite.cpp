/*
 * Builds sprites from textures, PNG files or resource paths. The Create overloads fill the fields,
 * LoadFile passes a texture to them, and Load adds a per-run cache and optional JSON settings on
 * top. A null texture gives a null sprite all the way up.
 */
#include "engine/render/Sprite.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {
struct SpriteCache {
    std::map<std::string, SpritePtr, std::less<>> sprites;
};
}  // namespace

SpritePtr Sprite::Create(TexturePtr texture, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // Read before the move on the next line, which leaves the parameter empty.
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

SpritePtr Sprite::Load(std::string_view resourcePath) {
    auto& cache = Engine::Current().RunLocal<SpriteCache>().sprites;
    // Callers share one object, so a change made to a loaded sprite shows everywhere it is used in
    // the run.
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::string file = Resources::IsSafePath(resourcePath) ? Resources::FilePath(std::string(resourcePath) + ".png") : "";
    if (file.empty()) {
        Log::Error("Sprite: not a resource path: " + std::string(resourcePath));
        return nullptr;
    }
    auto sprite = LoadFile(file);
    // Failures are not cached, so a later call tries the file again.
    if (!sprite) return nullptr;
    auto slash = resourcePath.rfind('/');
    sprite->name = std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
    if (auto meta = Resources::LoadText(std::string(resourcePath) + ".sprite.json")) {
        try {
            auto j = nlohmann::json::parse(*meta);
            // A missing element makes at throw, and a wrong type makes get throw, so bad settings
            // end in the catch below.
            if (j.contains("pivot")) sprite->pivot = {j["pivot"].at(0).get<float>(), j["pivot"].at(1).get<float>()};
            if (j.contains("pixelsPerUnit")) sprite->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
            if (j.contains("border"))
                sprite->border = {j["border"].at(0).get<float>(), j["border"].at(1).get<float>(),
                                  j["border"].at(2).get<float>(), j["border"].at(3).get<float>()};
            if (j.contains("physicsShape"))
                for (const auto& outline : j["physicsShape"]) {
                    auto& path = sprite->physicsShape.emplace_back();
                    for (const auto& q : outline) path.push_back({q.at(0).get<float>(), q.at(1).get<float>()});
                }
        } catch (const std::exception& e) {
            Log::Error("Sprite " + std::string(resourcePath) + ": bad sprite settings: " + e.what());
            // Outlines may be half read at this point, so they are dropped; values set before the
            // error stay, and the sprite is still cached and returned.
            sprite->physicsShape.clear();
        }
    }
    cache.emplace(std::string(resourcePath), sprite);
    return sprite;
}

}  // namespace engine
