/*
 * Defines the level modes as fixed objects and keeps the chapters assigned to them in a table of
 * the current run, keyed by the mode's address. FindById turns a stored id back into its object,
 * and a mode builds metadata paths and bundle names from its own prefixes. AssignChapter has to
 * run before Chapter gives anything but null.
 */
#include "app/LevelMode.h"

#include <map>

#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "engine/content/DownloadableContent.h"

namespace Sticker {

namespace {
struct RunChapters {
    std::map<const LevelMode*, std::shared_ptr<Kvt::Chapter>> byMode;
};
RunChapters& Chapters() { return engine::Engine::Current().RunLocal<RunChapters>(); }
}  // namespace

const LevelMode LevelMode::Normal("main", "Metadata/Normals/level_", "Level", 2, 2, "cardUIs/MainMenuUI");
const LevelMode LevelMode::Premium("premium", "Metadata/Premiums/level_", "Premium", 0, 1, "cardUIs/PremiumLevelUI");
const LevelMode LevelMode::Collection("collection", "Metadata/Collections/level_", "Collection", 0, 1,
                                "cardUIs/Collection");
const LevelMode LevelMode::Daily("daily", "Metadata/Dailies/level_", "Daily", 0, 0,
                           "cardUIs/DailyChallenges/iconlevel");
const LevelMode LevelMode::Hard("hard", "Metadata/Hards/level_", "Hard", 0, 2, "cardUIs/MainMenuUI");
const LevelMode LevelMode::Vip("vip", "Metadata/Vips/level_", "Vip", 0, 1, "cardUIs/VIP");
// Holds addresses only, so building it reads none of the objects above. A new mode has to be added
// here too, or FindById will not find it.
const std::array<const LevelMode*, 6> LevelMode::All{&Normal, &Premium, &Collection, &Daily, &Hard, &Vip};

LevelMode::LevelMode(std::string id_, std::string metadataPath_, std::string missionName, int minLevelToDownload,
                     int downloadDistance, std::string pictureGroup_)
    : id(std::move(id_)),
      metadataPath(std::move(metadataPath_)),
      MissionName(std::move(missionName)),
      MinLevelToDownload(minLevelToDownload),
      DownloadDistance(downloadDistance),
      pictureGroup(std::move(pictureGroup_)) {}

// The two parts are joined as they are, so any separator has to come with the root.
std::string LevelMode::DownloadBundleName() const { return engine::DownloadableContent::Instance().Root() + pictureGroup; }

const LevelMode* LevelMode::FindById(std::string_view id) {
    for (const LevelMode* mode : All)
        if (mode->id == id) return mode;
    return nullptr;
}

std::shared_ptr<const LevelMetadata> LevelMode::LoadMetadata(int level) const {
    return LevelMetadata::Load(metadataPath + engine::NumberText::FromInt(level));
}

// Const although it assigns, because the table changes and not the mode. A second call replaces
// the first chapter.
void LevelMode::AssignChapter(std::shared_ptr<Kvt::Chapter> chapter) const { Chapters().byMode[this] = std::move(chapter); }

Kvt::Chapter* LevelMode::Chapter() const {
    auto& byMode = Chapters().byMode;
    // find() instead of [] keeps a query from adding an empty entry. The returned pointer is
    // borrowed from the table.
    auto it = byMode.find(this);
    return it == byMode.end() ? nullptr : it->second.get();
}

}  // namespace Sticker
