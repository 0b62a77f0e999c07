/*
 * Turns a JSON text resource into an immutable level description and shares it between callers.
 * Load reads the text at every call, looks the path up in the run's table and parses through
 * FromJson only when no live object matches that text. The table holds weak pointers, so the
 * callers own the assets and one that nobody holds is freed.
 */
#include "app/LevelMetadata.h"

#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Sticker {

namespace {
// Assets loaded in this run by path, with the text they came from: a second load of an unchanged
// asset returns the same object while anything still holds it (the menus compare by identity).
struct Loaded {
    struct Entry {
        std::string text;
        std::weak_ptr<const LevelMetadata> asset;
    };
    std::map<std::string, Entry, std::less<>> byPath;
};
Loaded& RunLoaded() { return engine::Engine::Current().RunLocal<Loaded>(); }

// The third component is optional: [1, 2] gives (1, 2, 0). With fewer than two numbers at()
// throws, which Load catches.
engine::Vector3 ReadVector(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j.at(2).get<float>() : 0.0f};
}
}  // namespace

LevelMetadata LevelMetadata::FromJson(const nlohmann::json& json) {
    LevelMetadata m;
    // value() keeps the default for an absent key, but a key that is present and null throws.
    m.levelNumber = json.value("levelNumber", m.levelNumber);
    m.title = json.value("title", m.title);
    m.thumbnailWhiteName = json.value("thumbnailWhiteName", m.thumbnailWhiteName);
    m.thumbnailColoredName = json.value("thumbnailColoredName", m.thumbnailColoredName);
    m.stickerCount = json.value("stickerCount", m.stickerCount);
    m.keyUnlockPrice = json.value("keyUnlockPrice", m.keyUnlockPrice);
    m.remoteTemplateName = json.value("remoteTemplateName", m.remoteTemplateName);
    m.secretGifts = json.value("secretGifts", m.secretGifts);
    if (auto it = json.find("cameraData"); it != json.end()) {
        const nlohmann::json& c = *it;
        if (auto v = c.find("startingCamera"); v != c.end()) m.cameraData.startingCamera = ReadVector(*v);
        m.cameraData.startingOrthoSize = c.value("startingOrthoSize", m.cameraData.startingOrthoSize);
        m.cameraData.isCustomZoom = c.value("isCustomZoom", m.cameraData.isCustomZoom);
        m.cameraData.zoomOutMax = c.value("zoomOutMax", m.cameraData.zoomOutMax);
    }
    m.collectibles = json.value("collectibles", m.collectibles);
    return m;
}

std::shared_ptr<const LevelMetadata> LevelMetadata::Load(std::string_view path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) return nullptr;
    Loaded::Entry& entry = RunLoaded().byPath[std::string(path)];
    // Both tests are needed: changed text must give a new object, while earlier holders keep the
    // old one.
    if (auto held = entry.asset.lock(); held && entry.text == *text) return held;
    try {
        auto asset = std::make_shared<const LevelMetadata>(FromJson(nlohmann::json::parse(*text)));
        // Reached only after a successful parse, so unreadable text leaves the previous entry as
        // it was.
        entry = {*text, asset};
        return asset;
    } catch (const std::exception& e) {
        engine::Log::Error("LevelMetadata.Load: \"" + std::string(path) + "\" is unreadable: " + e.what());
        return nullptr;
    }
}

}  // namespace Sticker
