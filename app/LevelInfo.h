#pragma once
// One level's saved progress: the stickers already placed (or peeled), in the order they were
// placed, and the board camera when it was saved. Stored as the JSON text
// {"placedStickers":[0,1,2],"camPosition":{"x":0.0,"y":1.5,"z":-10.0},"orthoSize":10.0}.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Sticker {

struct LevelInfo {
    std::vector<int> placedStickers;
    engine::Vector3 camPosition;
    float orthoSize = 0;

    std::string ToJson() const;
    // Any JSON number reads; missing members keep their defaults. Throws engine::FormatError on
    // text that is not such an object.
    static LevelInfo FromJson(std::string_view text);
};

}  // namespace Sticker
