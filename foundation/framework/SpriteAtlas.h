#pragma once
// A sprite atlas: named sprites cut from one texture. An atlas hands out copies of its sprites,
// so a caller may rename its copies without touching the atlas.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace TiravoFramework {

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::vector<engine::SpritePtr> sprites);

    std::vector<engine::SpritePtr> GetSprites() const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }

    // The atlas at a resource path: one registered for this run, else "<path>.atlas.json" under
    // content/resources, read once and kept for the run. Null when there is none; logged when it
    // cannot be read. The file:
    //   {"texture": "<sprite resource path>",
    //    "sprites": [{"name": "Star", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}]}
    // with rects in texture pixels from the top left; a sprite whose rect leaves the texture is
    // skipped (logged).
    static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);
    // Atlases made in code (tests); one registered wins over a file of that path.
    static void Register(std::string path, std::shared_ptr<const SpriteAtlas> atlas);

private:
    std::vector<engine::SpritePtr> sprites_;
};

}  // namespace TiravoFramework
