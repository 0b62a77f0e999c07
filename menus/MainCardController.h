#pragma once
// Downloaded card thumbnails kept in memory per level mode and level number, so a card scrolled
// back into view, the replay dialog, the win screen and the daily board show a picture without
// asking the downloads again. One per run, made on first use; registers as the app's
// MainCardCache so the memory warning can empty it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelMode.h"
#include "app/MainCardCache.h"
#include "engine/render/Sprite.h"

namespace Sticker {

class MainCardController : public MainCardCache {
public:
    static constexpr int _MaxCacheCount = 80;

    // One level's thumbnails by picture name (normally the white and the coloured one).
    class CacheData {
    public:
        CacheData(const LevelMode& mode, int levelNumber) : _mode(&mode), _levelNumber(levelNumber) {}
        const LevelMode& Mode() const { return *_mode; }
        int LevelNumber() const { return _levelNumber; }
        std::map<std::string, engine::SpritePtr, std::less<>>& Sprites() { return _sprites; }
        const std::map<std::string, engine::SpritePtr, std::less<>>& Sprites() const { return _sprites; }
        engine::SpritePtr GetSpriteByName(std::string_view name) const;

    private:
        const LevelMode* _mode;  // the shared mode objects; compared by identity
        int _levelNumber;
        std::map<std::string, engine::SpritePtr, std::less<>> _sprites;
    };

    MainCardController();
    ~MainCardController() override;
    MainCardController(const MainCardController&) = delete;
    MainCardController& operator=(const MainCardController&) = delete;

    static MainCardController& GetInstance();

    // A card picture shipped with the game ("cardUIs/" + name); null, without a log line, when
    // the level has none.
    static engine::SpritePtr BuiltInCardSprite(const std::string& name);

    // The sprite of the first entry of that level holding one under spriteName; null when none.
    // Looking up leaves the order alone.
    engine::SpritePtr GetCardSpriteByModeAndLevelNumber(const LevelMode& mode, int levelNumber,
                                                        std::string_view spriteName) const;
    // A known level takes a new name (a known name keeps its first sprite) and swaps places with
    // the last entry; a new level is appended, and past 80 entries the first one goes.
    void SetCardSpriteInModeAndLevelNumber(const LevelMode& mode, int levelNumber, const std::string& name,
                                           engine::SpritePtr sprite);
    // Forgets every entry at once; the engine's unload of unused assets frees what nobody shows.
    void ClearAllCache() override;

    const std::vector<CacheData>& Entries() const { return _spritesCache; }

private:
    // Gives the entry's sprites back: the pictures are shared, so one still on a card stays.
    void Evict(std::size_t index);

    std::vector<CacheData> _spritesCache;
};

}  // namespace Sticker
