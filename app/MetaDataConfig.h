#pragma once
// The main menu's per-mode level lists: three shipped JSON texts say which levels appear in the
// Normal, Hard and collection lists, and in which order. Read at start-up by GeneralManager; the
// menus' list pages and cards read the rows.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/LevelMetadata.h"

namespace Sticker {

// One row of a list: the level-mode id of the level and its metadata asset (null when the row
// names an asset that does not exist).
class MetaData {
public:
    MetaData(std::string mode, std::shared_ptr<const LevelMetadata> metadata)
        : _mode(std::move(mode)), _metadata(std::move(metadata)) {}

    const std::string& Mode() const { return _mode; }
    const std::shared_ptr<const LevelMetadata>& Metadata() const { return _metadata; }

private:
    std::string _mode;
    std::shared_ptr<const LevelMetadata> _metadata;
};

class MetaDataConfig {
public:
    // The lists of this run, made empty on first use.
    static MetaDataConfig& GetInstance();

    // (Re)loads the Normal, Hard and collection lists, in that order. A missing list stays empty;
    // an unreadable one is logged and stays empty; unreadable rows are logged and skipped.
    void Init();

    // Lists are addressed by the words "normal", "hard" and "collection"; any other word has none.
    int GetMetaDataCountByMode(std::string_view word) const;
    // The row at index; past the end (or a negative index) a placeholder row of the list's own
    // mode with empty metadata; an unknown word gives a "main" placeholder.
    MetaData GetMetaDataByModeIndex(std::string_view word, int index) const;
    // Position of the first row of that mode and level number in the word's list; 0 when none.
    int GetMetaDataIndexByModeAndLevelNumber(std::string_view word, std::string_view mode, int levelNumber) const;

    static constexpr std::string_view _normalModePath = "data/datajson/NormalMode";
    static constexpr std::string_view _hardModePath = "data/datajson/HardMode";
    static constexpr std::string_view _collectionModePath = "data/datajson/collectionMode";

private:
    struct List {
        std::string_view word;
        std::string_view path;
        std::string_view ownMode;  // mode id of a placeholder row
        std::vector<MetaData> rows;
    };
    static void Load(List& list);
    const List* Find(std::string_view word) const;

    List _normalMode{"normal", _normalModePath, "main", {}};
    List _hardMode{"hard", _hardModePath, "hard", {}};
    List _collectionMode{"collection", _collectionModePath, "collection", {}};
};

}  // namespace Sticker
