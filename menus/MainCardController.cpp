/*
 * Answers thumbnail lookups from a vector of per-level entries, each mapping picture names to
 * shared sprites. A store moves its level to the back, and when the vector grows too large the
 * entry at the front goes. Pictures shipped with the game take a separate route from disk and are
 * not put into the vector here.
 */
#include "menus/MainCardController.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace Sticker {

engine::SpritePtr MainCardController::CacheData::GetSpriteByName(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

engine::SpritePtr MainCardController::BuiltInCardSprite(const std::string& name) {
    if (name.empty() || !engine::Resources::IsSafeName(name)) return nullptr;
    // The error_code overload does not throw; a failed check reads as false and so ends as null.
    std::error_code ec;
    if (!std::filesystem::exists(engine::Resources::FilePath("cardUIs/" + name + ".png"), ec)) return nullptr;
    return engine::Sprite::Load("cardUIs/" + name);
}

MainCardController::MainCardController() { MainCardCache::SetCurrent(this); }

MainCardController::~MainCardController() {
    // Another controller may have registered since, and its registration must survive this one's
    // end.
    if (MainCardCache::Current() == this) MainCardCache::SetCurrent(nullptr);
}

MainCardController& MainCardController::GetInstance() { return engine::Engine::Current().RunLocal<MainCardController>(); }

engine::SpritePtr MainCardController::GetCardSpriteByModeAndLevelNumber(const LevelMode& mode, int levelNumber,
                                                                         std::string_view spriteName) const {
    for (const CacheData& entry : _spritesCache) {
        // Modes match by address, so an equal id on another LevelMode object is a miss.
        if (&entry.Mode() != &mode || entry.LevelNumber() != levelNumber) continue;
        if (engine::SpritePtr sprite = entry.GetSpriteByName(spriteName)) return sprite;
    }
    return nullptr;
}

void MainCardController::SetCardSpriteInModeAndLevelNumber(const LevelMode& mode, int levelNumber,
                                                           const std::string& name, engine::SpritePtr sprite) {
    auto found = std::find_if(_spritesCache.begin(), _spritesCache.end(), [&](const CacheData& entry) {
        return &entry.Mode() == &mode && entry.LevelNumber() == levelNumber;
    });
    if (found != _spritesCache.end()) {
        found->Sprites().try_emplace(name, std::move(sprite));
        // The former last entry takes the vacated place: a store to B in A, B, C, D gives A, D, C,
        // B. Afterwards found can point at another level's entry, so the insertion comes first.
        std::iter_swap(found, _spritesCache.end() - 1);
        return;
    }
    CacheData entry(mode, levelNumber);
    entry.Sprites().emplace(name, std::move(sprite));
    _spritesCache.push_back(std::move(entry));
    // The 81st entry triggers this, leaving 80 again.
    if (_spritesCache.size() > static_cast<std::size_t>(_MaxCacheCount)) Evict(0);
}

void MainCardController::Evict(std::size_t index) {
    // The downloads handed the sprites over when they loaded; dropping the cache's share is the
    // release, and whatever still shows one keeps it alive.
    _spritesCache[index].Sprites().clear();
    _spritesCache.erase(_spritesCache.begin() + static_cast<std::ptrdiff_t>(index));
}

void MainCardController::ClearAllCache() { _spritesCache.clear(); }

}  // namespace Sticker
