#pragma once
// One level's description, a data asset per level ("Metadata/Normals/level_12" and so on): its
// title key, card pictures, sticker count, key price, remote template, secret-gift slots, camera
// set-up and collectibles. Pictures are held by their resource names; whoever shows them loads them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace Sticker {

struct CameraData {
    engine::Vector3 startingCamera;
    float startingOrthoSize = 0;
    bool isCustomZoom = false;  // use zoomOutMax instead of the board camera's own limit
    float zoomOutMax = 0;
};

class LevelMetadata {
public:
    int levelNumber = 0;
    std::string title;
    std::string thumbnailWhiteName;
    std::string thumbnailColoredName;
    int stickerCount = 0;
    int keyUnlockPrice = 0;
    std::string remoteTemplateName;  // empty when the level ships with the app
    std::vector<int> secretGifts;
    CameraData cameraData;
    std::vector<std::string> collectibles;

    // The asset at a resource path, or null: silently when there is none, logged when it is unreadable.
    // Loaded again while still held and unchanged, it is the same object.
    static std::shared_ptr<const LevelMetadata> Load(std::string_view path);
    // Throws nlohmann::json::exception when a field has the wrong type.
    static LevelMetadata FromJson(const nlohmann::json& json);
};

// Descriptions of book shelves; nothing reads them yet.
struct BookInfo {
    std::string title;
    int level = 0;
    std::string thumbnail;
};

struct BookShelveInfo {
    std::string title;
    std::vector<BookInfo> books;
};

}  // namespace Sticker
