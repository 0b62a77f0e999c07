/*
 * Loads atlases by path and indexes copies of their sprites by name, so that GetSprite needs no
 * atlas. Both load methods end in Cache, which registers the sprites first and records the path
 * only if that succeeded. Unload works backwards from the atlas's own sprite names to the entries
 * it must remove, so names have to be stripped in the same way in both directions.
 */
#include "foundation/framework/SpriteManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {
namespace {

std::string StripClone(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    // Removes each occurrence, searching from the start again after an erase: "Star(Clone)(Clone)"
    // becomes "Star".
    for (auto at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) name.erase(at, kClone.size());
    return name;
}

// The keys of a map between a start and an end line, or `none` when it is empty.
template <typename Map>
void LogKeys(const Map& map, std::string_view title, std::string_view none) {
    Utility::Debug::LogFM("Start+++++" + std::string(title) + "+++++");
    if (map.empty()) Utility::Debug::LogFM(none);
    for (const auto& entry : map) Utility::Debug::LogFM(entry.first);
    Utility::Debug::LogFM("End+++++" + std::string(title) + "+++++");
}

}  // namespace

ISpriteManager& SpriteManager::Instance() { return engine::Engine::Current().RunLocal<SpriteManager>(); }

SpriteManager::SpriteManager() { Utility::Debug::LogFM("SpriteManager init"); }

std::shared_ptr<const SpriteAtlas> SpriteManager::LoadResourceAtlas(std::string_view _path) {
    if (auto it = atlasDic.find(_path); it != atlasDic.end()) return it->second;
    auto atlas = SpriteAtlas::Load(_path);
    if (!atlas) {
        engine::Log::Error("SpriteManager.LoadResourceAtlas: no atlas at " + std::string(_path));
        return nullptr;
    }
    return Cache(_path, atlas);
}

void SpriteManager::LoadAssecBundleAtlas(std::string_view _path) {
    if (atlasDic.contains(_path)) return;
    auto atlas = SpriteAtlas::Load(_path);
    if (!atlas) {
        engine::Log::Warning("this atlas not exit:" + std::string(_path));
        return;
    }
    Cache(_path, atlas);
}

std::shared_ptr<const SpriteAtlas> SpriteManager::Cache(std::string_view path, std::shared_ptr<const SpriteAtlas> atlas) {
    // Must come before the path is recorded: an atlas listed in atlasDic is returned by later
    // loads without its sprites being checked again.
    if (!RegisterSprites(*atlas)) return nullptr;
    atlasDic.emplace(std::string(path), atlas);
    return atlas;
}

bool SpriteManager::RegisterSprites(const SpriteAtlas& atlas) {
    for (auto& sprite : atlas.GetSprites()) {
        // GetSprites gives copies, so this renames the copy that goes into spriteDic and leaves
        // the atlas's own sprite as it was.
        sprite->name = StripClone(sprite->name);
        if (spriteDic.contains(sprite->name)) {
            engine::Log::Error("same sprite name " + sprite->name);
            return false;
        }
        spriteDic.emplace(sprite->name, sprite);
    }
    return true;
}

// The name is compared as given, without stripping: "Star(Clone)" finds nothing where "Star" does.
engine::SpritePtr SpriteManager::GetSprite(std::string_view _spriteName) const {
    auto it = spriteDic.find(_spriteName);
    return it == spriteDic.end() ? nullptr : it->second;
}

void SpriteManager::Unload(std::string_view _path) {
    auto it = atlasDic.find(_path);
    if (it == atlasDic.end()) return;
    // These are new copies that still carry the atlas's original names, so the name is stripped
    // again to get the key used at registration.
    for (const auto& sprite : it->second->GetSprites()) spriteDic.erase(StripClone(sprite->name));
    // SpriteAtlas keeps its own registry, so loading this path again registers the sprites anew
    // without reading the file.
    atlasDic.erase(it);
}

void SpriteManager::UnloadAll() {
    atlasDic.clear();
    spriteDic.clear();
}

void SpriteManager::LogAtlas() const { LogKeys(atlasDic, "AtlasUseInfo", "Not use any atlas"); }

void SpriteManager::LogSprite() const { LogKeys(spriteDic, "SpriteUseInfo", "Not use any atlas"); }

}  // namespace TiravoFramework
