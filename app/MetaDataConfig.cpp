/*
 * Turns three JSON texts into ordered lists of level rows and answers lookups in them. Init fills
 * the lists; before it runs, the lookups see empty lists and answer with zero or a placeholder
 * row. Each lookup goes through Find first, so an unknown list word shows up as a null list there.
 */
#include "app/MetaDataConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Sticker {

MetaDataConfig& MetaDataConfig::GetInstance() { return engine::Engine::Current().RunLocal<MetaDataConfig>(); }

void MetaDataConfig::Init() {
    Load(_normalMode);
    Load(_hardMode);
    Load(_collectionMode);
}

void MetaDataConfig::Load(List& list) {
    // Cleared before anything can fail, so a failed reload leaves the list empty instead of
    // keeping the old rows.
    list.rows.clear();
    const std::optional<std::string> text = engine::Resources::LoadText(list.path);
    if (!text) return;
    const std::string where = "MetaDataConfig.Init: \"" + std::string(list.path) + "\"";
    // Ordered, so that the members of one object keep their order in the list.
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error(where + " is unreadable: " + e.what());
        return;
    }
    if (!json.is_array()) {
        engine::Log::Error(where + " is not a list of objects");
        return;
    }
    for (const auto& object : json) {
        if (!object.is_object()) {
            engine::Log::Error(where + " holds a row that is not an object; skipped");
            continue;
        }
        // Every member of an object becomes its own row: {"main": "a", "hard": "b"} adds a "main"
        // row and then a "hard" row. A skipped member leaves no gap, so later rows move up by one.
        for (const auto& [mode, path] : object.items()) {
            if (!path.is_string()) {
                engine::Log::Error(where + " row \"" + mode + "\" has no asset path; skipped");
                continue;
            }
            // The row is added even when its metadata is null, so readers have to check Metadata()
            // before using it.
            list.rows.emplace_back(mode, LevelMetadata::Load(path.get<std::string>()));
        }
    }
}

const MetaDataConfig::List* MetaDataConfig::Find(std::string_view word) const {
    for (const List* list : {&_normalMode, &_hardMode, &_collectionMode})
        if (list->word == word) return list;
    return nullptr;
}

int MetaDataConfig::GetMetaDataCountByMode(std::string_view word) const {
    const List* list = Find(word);
    return list ? static_cast<int>(list->rows.size()) : 0;
}

MetaData MetaDataConfig::GetMetaDataByModeIndex(std::string_view word, int index) const {
    const List* list = Find(word);
    if (!list) return MetaData("main", std::make_shared<const LevelMetadata>());
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one.
    if (index >= 0 && index < static_cast<int>(list->rows.size())) return list->rows[static_cast<std::size_t>(index)];
    return MetaData(std::string(list->ownMode), std::make_shared<const LevelMetadata>());
}

int MetaDataConfig::GetMetaDataIndexByModeAndLevelNumber(std::string_view word, std::string_view mode, int levelNumber) const {
    const List* list = Find(word);
    if (!list) return 0;
    for (std::size_t i = 0; i < list->rows.size(); ++i) {
        const MetaData& row = list->rows[i];
        if (row.Mode() == mode && row.Metadata() && row.Metadata()->levelNumber == levelNumber) return static_cast<int>(i);
    }
    // Zero is also the position of the first row, so a caller cannot tell from the result alone
    // whether a match was found.
    return 0;
}

}  // namespace Sticker
