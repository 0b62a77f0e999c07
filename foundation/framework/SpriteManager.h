#pragma once
// Sprite atlases by resource path and their sprites by name. A sprite name is unique across every
// loaded atlas; the "(Clone)" that copies carry is not part of it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "foundation/framework/SpriteAtlas.h"

namespace TiravoFramework {

class ISpriteManager {
public:
    virtual ~ISpriteManager() = default;

    virtual std::shared_ptr<const SpriteAtlas> LoadResourceAtlas(std::string_view _path) = 0;
    virtual void LoadAssecBundleAtlas(std::string_view _path) = 0;
    virtual engine::SpritePtr GetSprite(std::string_view _spriteName) const = 0;
    virtual void Unload(std::string_view _path) = 0;
    virtual void UnloadAll() = 0;
    virtual int GetAtlasCount() const = 0;
    virtual int GetSpriteCount() const = 0;
    virtual void LogAtlas() const = 0;
    virtual void LogSprite() const = 0;
};

class SpriteManager : public ISpriteManager {
public:
    // The run's manager, made on first use.
    static ISpriteManager& Instance();

    SpriteManager();

    // The atlas cached under the path, else the one loaded from there with its sprites
    // registered. Null, with an error, when there is no atlas or a sprite name is taken already
    // (the sprites registered before the clash stay).
    std::shared_ptr<const SpriteAtlas> LoadResourceAtlas(std::string_view _path) override;
    // The same; a missing atlas is a warning and changes nothing.
    void LoadAssecBundleAtlas(std::string_view _path) override;
    engine::SpritePtr GetSprite(std::string_view _spriteName) const override;
    // Forgets the atlas and the names of its sprites.
    void Unload(std::string_view _path) override;
    void UnloadAll() override;
    int GetAtlasCount() const override { return static_cast<int>(atlasDic.size()); }
    int GetSpriteCount() const override { return static_cast<int>(spriteDic.size()); }
    // The cached paths / sprite names between a start and an end line, on the framework channel.
    void LogAtlas() const override;
    void LogSprite() const override;

private:
    // Registers the atlas's sprites and caches it under the path; null on a name clash.
    std::shared_ptr<const SpriteAtlas> Cache(std::string_view path, std::shared_ptr<const SpriteAtlas> atlas);
    bool RegisterSprites(const SpriteAtlas& atlas);

    std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlasDic;
    std::map<std::string, engine::SpritePtr, std::less<>> spriteDic;
};

}  // namespace TiravoFramework
