#pragma once
// The six level modes. Each gives the id under which its progress is stored, where its level
// metadata lies, its name in advertisement placements, the download settings of its remote
// content and the chapter that holds its stage records (assigned at start-up).
//
// Modes are compared by identity; the stores use the id, and a mode converts to its id wherever
// a text is expected. The modes are constants; the chapters assigned to them belong to the run.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "app/LevelMetadata.h"
#include "foundation/kvt/Chapter.h"

namespace Sticker {

class LevelMode {
public:
    static const LevelMode Normal;
    static const LevelMode Premium;
    static const LevelMode Collection;
    static const LevelMode Daily;
    static const LevelMode Hard;
    static const LevelMode Vip;
    // Normal, Premium, Collection, Daily, Hard, Vip.
    static const std::array<const LevelMode*, 6> All;

    const std::string id;
    const std::string metadataPath;
    const std::string MissionName;
    const int MinLevelToDownload;
    const int DownloadDistance;
    // The mode's card pictures in the downloadable content, below its content root.
    const std::string pictureGroup;

    LevelMode(std::string id, std::string metadataPath, std::string missionName, int minLevelToDownload,
              int downloadDistance, std::string pictureGroup);
    LevelMode(const LevelMode&) = delete;
    LevelMode& operator=(const LevelMode&) = delete;

    // The mode whose id is exactly the text, or null.
    static const LevelMode* FindById(std::string_view id);
    // The metadata asset of a level of this mode, or null when there is none.
    std::shared_ptr<const LevelMetadata> LoadMetadata(int level) const;

    void AssignChapter(std::shared_ptr<Kvt::Chapter> chapter) const;
    // Null until the chapters are assigned at start-up.
    Kvt::Chapter* Chapter() const;

    // The content root (a setting of the downloadable content, shared with the board's remote
    // templates) followed by the picture group.
    std::string DownloadBundleName() const;

    const std::string& ToString() const { return id; }
    operator const std::string&() const { return id; }
    operator std::string_view() const { return id; }
    bool operator==(const LevelMode& other) const { return this == &other; }
};

}  // namespace Sticker
