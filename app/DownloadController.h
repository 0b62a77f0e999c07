#pragma once
// The boot scene's keeper of downloadable levels: which levels of which mode need their template
// downloaded, which are present, which are being downloaded and how far. Once the SDK is ready it
// learns the remote templates from the level metadata; then, every CheckDownloadTime seconds, it
// keeps today's daily challenge and the advertisement-unlockable Normal levels downloaded. The
// menus ask it for each card's state and start downloads; the board marks a level present once
// its template has loaded. At most 5 level downloads run at once.
//
// Downloads go through engine::DownloadableContent; template and picture names from metadata must
// be single safe names, anything else is logged and never becomes an address.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class LevelMode;
class LevelMetadata;

// What the periodic download check reads of the daily challenges and the Normal-level unlocker.
class DownloadSchedule {
public:
    virtual ~DownloadSchedule() = default;
    // The daily-challenge controller exists.
    virtual bool HasDailyChallenges() const = 0;
    // Brings the challenge day up to date.
    virtual void ActualizeElapsedDay() = 0;
    // Today's entry index and the number of entries.
    virtual int CurrentLevelIndex() const = 0;
    virtual int DailyEntryCount() const = 0;
    // The level numbers of the advertisement-unlockable Normal levels, in list order.
    virtual std::vector<int> UnlockableNormalLevels() const = 0;
};

class DownloadController : public Vemo::SceneSingleton<DownloadController> {
public:
    static constexpr const char* kTypeName = "Sticker.DownloadController";
    static void RegisterTypes();

    static constexpr std::string_view PrefsBundleVersionPrefix = "bundle_version_";
    static constexpr std::string_view RemoteVarsBundleVersionPrefix = "bv_";
    static constexpr int ConcurrentDownloadLimit = 5;
    static constexpr int LoopDownloadNum = 5;

    using PictureCallback = std::function<void(const engine::SpritePtr&)>;

    // Once per run: an int remote variable "bv_" + name (default 0, not locked) for every remote
    // template of every mode's levels.
    static void SetupRemoteVars();

    bool IsDownloading(const LevelMode& mode, int level) const;
    float GetDownloadProgress(const LevelMode& mode, int level) const;
    bool HasBeenCached(const LevelMode& mode, int level) const;
    void AddCached(const LevelMode& mode, int level);
    // Waits until at most 4 level downloads run, then downloads the level.
    void AutomicDownload(const LevelMode& mode, int level);
    // Waits the same way, then loads the picture of the mode's picture group; `callback` gets the
    // picture, and is not called when it cannot be had.
    void AutomicDownloadForPicture(const LevelMode& mode, std::string picName, PictureCallback callback);
    int GetDownloadInProgressCount() const;
    int GetHighestPlayableLevel(const LevelMode& mode) const;
    void DeleteCache(const LevelMode& mode, int level);

    // The scene's daily challenges and unlocker by default; tests set their own.
    void SetSchedule(std::shared_ptr<DownloadSchedule> schedule) { schedule_ = std::move(schedule); }

    void OnStarted() override;

private:
    engine::Routine StartUp();
    engine::Routine PeriodicCheck();
    engine::Routine ModeCheck(const LevelMode* mode);
    engine::Routine DownloadWhenFree(const LevelMode* mode, int level);
    engine::Routine LevelDownload(const LevelMode* mode, int level);
    engine::Routine PictureDownload(const LevelMode* mode, std::string picName, PictureCallback callback);
    engine::Routine Delete(const LevelMode* mode, int level);
    void FillMode(const LevelMode& mode);
    void StartLevelDownload(const LevelMode& mode, int level);
    const std::string* RemoteTemplate(const LevelMode& mode, int level) const;

    std::map<const LevelMode*, std::vector<std::shared_ptr<const LevelMetadata>>> levelsMetadata;
    std::map<const LevelMode*, std::map<int, std::string>> levelsDict;
    std::map<const LevelMode*, std::map<int, float>> downloadStatusDict;
    std::map<const LevelMode*, std::set<int>> downloadCompletedSet;
    std::map<const LevelMode*, std::map<std::string, engine::SpritePtr>> _spriteCaches;
    // Shared, so the object copies from its template like any other.
    std::shared_ptr<DownloadSchedule> schedule_;
};

}  // namespace Sticker
