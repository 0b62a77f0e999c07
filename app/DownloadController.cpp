/*
 * Fetches remote level templates and keeps, per mode, a map of running downloads and a set of
 * levels known to be present. The work runs in routines that wait frame by frame: start-up fills
 * the level-to-template table, a periodic loop starts levels, and LevelDownload moves each one
 * from the running map to the present set. The running map also serves as the concurrency counter.
 * The tables are keyed by the address of the LevelMode object, so callers must pass the modes
 * listed in LevelMode::All, not copies.
 */
#include "app/DownloadController.h"

#include <algorithm>

#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/HardModeController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/content/DownloadableContent.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/RemoteVars.h"

namespace Sticker {

namespace {
struct DownloadRunState {
    bool hasSetupRemoteVars = false;
};

// Clamped as a 64-bit value before the cast to int: -3 gives 0 and 250000 gives 100000, so loops
// over levels stay bounded. A mode without a chapter has 0 levels.
int LevelCount(const LevelMode& mode) {
    const Kvt::Chapter* chapter = mode.Chapter();
    return chapter ? static_cast<int>(std::clamp<std::int64_t>(chapter->LevelCount(), 0, 100000)) : 0;
}

std::string Where(const LevelMode& mode, int level) {
    return " levelMode:" + mode.id + " level:" + engine::NumberText::FromInt(level);
}

engine::DownloadableContent& Content() { return engine::DownloadableContent::Instance(); }

// The daily challenges and the Normal-level unlocker of the scene.
class SceneSchedule final : public DownloadSchedule {
public:
    bool HasDailyChallenges() const override { return DailyChallengesController::Instance() != nullptr; }
    void ActualizeElapsedDay() override {
        if (DailyChallengesController* daily = DailyChallengesController::Instance()) daily->ActualizeElapsedDay();
    }
    int CurrentLevelIndex() const override {
        const DailyChallengesController* daily = DailyChallengesController::Instance();
        return daily ? daily->CurrentLevelIndex() : 0;
    }
    int DailyEntryCount() const override {
        const DailyChallengesController* daily = DailyChallengesController::Instance();
        return daily ? static_cast<int>(daily->DailyChallengesData().size()) : 0;
    }
    // Entries without metadata are skipped, as they have no level number to download. Without an
    // unlocker the list is empty and ModeCheck starts nothing for Normal.
    std::vector<int> UnlockableNormalLevels() const override {
        std::vector<int> levels;
        if (const NormalLevelsUnlocker* unlocker = NormalLevelsUnlocker::Instance())
            for (const auto& entry : unlocker->NormalLevelsUnlockableData())
                if (entry.Metadata) levels.push_back(entry.Metadata->levelNumber);
        return levels;
    }
};
}  // namespace

void DownloadController::RegisterTypes() { engine::TypeRegistry::Register<DownloadController>(kTypeName); }

void DownloadController::SetupRemoteVars() {
    // The reference points into the run's state, so setting it makes later calls in the same run
    // return at once, even if no variable was added.
    bool& done = engine::Engine::Current().RunLocal<DownloadRunState>().hasSetupRemoteVars;
    if (done) return;
    done = true;
    for (const LevelMode* mode : LevelMode::All)
        for (int level = 1; level <= LevelCount(*mode); ++level) {
            auto meta = mode->LoadMetadata(level);
            if (meta && !meta->remoteTemplateName.empty())
                Vemo::RemoteVars::Add<std::int32_t>(std::string(RemoteVarsBundleVersionPrefix) + meta->remoteTemplateName, 0, false);
        }
}

void DownloadController::OnStarted() {
    // Only the registered singleton goes on, so a second object does not start its own polling
    // loop.
    if (Instance() != this) return;
    levelsMetadata.clear();
    levelsDict.clear();
    downloadStatusDict.clear();
    downloadCompletedSet.clear();
    _spriteCaches.clear();
    if (!schedule_) schedule_ = std::make_shared<SceneSchedule>();
    StartRoutine(StartUp());
}

// The tables are filled before the periodic check starts, because LevelDownload takes a level
// missing from levelsDict as locally available and would mark it present without downloading.
engine::Routine DownloadController::StartUp() {
    co_await GeneralManager::WaitOverSDK();
    for (const LevelMode* mode : LevelMode::All) FillMode(*mode);
    StartRoutine(PeriodicCheck());
}

// Rebuilds one mode's tables and forgets its running and present levels. Missing metadata still
// takes a slot, so level n sits at index n - 1 of the list, while the template table is keyed by
// the number inside the metadata and holds only levels with a remote name.
void DownloadController::FillMode(const LevelMode& mode) {
    auto& remote = levelsDict[&mode];
    remote.clear();
    auto& metadata = levelsMetadata[&mode];
    metadata.clear();
    for (int level = 1; level <= LevelCount(mode); ++level) metadata.push_back(mode.LoadMetadata(level));
    for (const auto& meta : metadata)
        if (meta && !meta->remoteTemplateName.empty()) remote[meta->levelNumber] = meta->remoteTemplateName;
    downloadStatusDict[&mode].clear();
    downloadCompletedSet[&mode].clear();
}

// Waits in turn for three frames, the daily challenges and the remote configuration, then loops. A
// pass lets the running map empty before its pause begins: 20 seconds of downloads and a 60 second
// pause put 80 seconds between two pass starts. The pause is read anew each time.
engine::Routine DownloadController::PeriodicCheck() {
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame();
    while (!schedule_ || !schedule_->HasDailyChallenges()) co_await engine::NextFrame();
    schedule_->ActualizeElapsedDay();
    for (;;) {
        const Kvt::KvtController* kvt = Kvt::KvtController::Instance();
        // The remote configuration is always ready; without the game base there is none to wait for.
        if (!kvt || kvt->IsRemoteConfigReady()) break;
        co_await engine::NextFrame();
    }
    for (;;) {
        for (const LevelMode* mode : LevelMode::All) co_await ModeCheck(mode);
        for (const LevelMode* mode : LevelMode::All)
            while (!downloadStatusDict[mode].empty()) co_await engine::NextFrame();
        const GeneralManager* general = GeneralManager::Instance();
        co_await engine::WaitForSeconds{general ? general->CheckDownloadTime() : 60.0f};
    }
}

// Acts on Daily and Normal only; levels of other modes download on request. A level that failed is
// tried again on a later pass, because LevelDownload skips only present or running ones.
engine::Routine DownloadController::ModeCheck(const LevelMode* mode) {
    if (mode == &LevelMode::Daily) {
        const int entries = schedule_ ? schedule_->DailyEntryCount() : 0;
        const int index = schedule_ ? schedule_->CurrentLevelIndex() : 0;
        // Level numbers start at 1: with 5 entries, index 2 gives level 3 and index 7 is held at
        // 5. The upper bound is at least 1 because std::clamp needs its low bound not to exceed
        // its high one, so with no entries level 1 is started.
        StartLevelDownload(*mode, std::clamp(index + 1, 1, std::max(1, entries)));
        while (GetDownloadInProgressCount() >= ConcurrentDownloadLimit) co_await engine::NextFrame();
    } else if (mode == &LevelMode::Normal) {
        const std::vector<int> levels = schedule_ ? schedule_->UnlockableNormalLevels() : std::vector<int>{};
        for (int level : levels) {
            StartLevelDownload(*mode, level);
            while (GetDownloadInProgressCount() > ConcurrentDownloadLimit - 1) co_await engine::NextFrame();
        }
    }
}

bool DownloadController::IsDownloading(const LevelMode& mode, int level) const {
    auto it = downloadStatusDict.find(&mode);
    return it != downloadStatusDict.end() && it->second.contains(level);
}

float DownloadController::GetDownloadProgress(const LevelMode& mode, int level) const {
    auto it = downloadStatusDict.find(&mode);
    if (it == downloadStatusDict.end()) return 0;
    auto at = it->second.find(level);
    return at == it->second.end() ? 0 : at->second;
}

// Levels below the mode's MinLevelToDownload count as present without a lookup, so DeleteCache
// does not change the answer for them.
bool DownloadController::HasBeenCached(const LevelMode& mode, int level) const {
    if (level < mode.MinLevelToDownload) return true;
    auto it = downloadCompletedSet.find(&mode);
    return it != downloadCompletedSet.end() && it->second.contains(level);
}

void DownloadController::AddCached(const LevelMode& mode, int level) {
    const std::string where = engine::NumberText::FromInt(level);
    if (downloadCompletedSet[&mode].insert(level).second)
        engine::Log::Info("This bundle is Complete download in Game.Scene:levelMode:" + mode.id + " level:" + where);
    else
        engine::Log::Info("This Bundle haved been Cached :levelMode:" + mode.id + " level:" + where);
}

// Sums over the modes, so they share one limit: 2 running in one mode and 3 in another make 5, and
// the next start waits. Picture loads have no entry and are not counted.
int DownloadController::GetDownloadInProgressCount() const {
    std::size_t count = 0;
    for (const auto& [mode, running] : downloadStatusDict) count += running.size();
    return static_cast<int>(count);
}

// Scans from level 1 for the first score of 0: scores 3, 2, 0 give level 3. When every level has a
// score the last one is returned, and a mode without levels gives 0.
int DownloadController::GetHighestPlayableLevel(const LevelMode& mode) const {
    const int count = LevelCount(mode);
    for (int level = 1; level <= count; ++level)
        if (Kvt::Level::GetScore(mode.id, level) == 0) return level;
    return count;
}

void DownloadController::AutomicDownload(const LevelMode& mode, int level) { StartRoutine(DownloadWhenFree(&mode, level)); }

engine::Routine DownloadController::DownloadWhenFree(const LevelMode* mode, int level) {
    while (GetDownloadInProgressCount() > ConcurrentDownloadLimit - 1) co_await engine::NextFrame();
    StartLevelDownload(*mode, level);
}

void DownloadController::StartLevelDownload(const LevelMode& mode, int level) { StartRoutine(LevelDownload(&mode, level)); }

// Null means the level has no remote template. The pointer refers into levelsDict and dies when
// FillMode clears the mode, so the routines copy the name before they wait.
const std::string* DownloadController::RemoteTemplate(const LevelMode& mode, int level) const {
    auto it = levelsDict.find(&mode);
    if (it == levelsDict.end()) return nullptr;
    auto at = it->second.find(level);
    return at == it->second.end() ? nullptr : &at->second;
}

engine::Routine DownloadController::LevelDownload(const LevelMode* modePtr, int level) {
    const LevelMode& mode = *modePtr;
    // A repeated request for a present or running level ends here, so one level is not downloaded
    // twice at the same time.
    if (downloadCompletedSet[&mode].contains(level) || downloadStatusDict[&mode].contains(level)) co_return;
    const std::string* remote = RemoteTemplate(mode, level);
    if (!remote) {
        engine::Log::Info("Level " + engine::NumberText::FromInt(level) + " is available locally");
        downloadCompletedSet[&mode].insert(level);
        co_return;
    }
    const std::string name = *remote;
    // A name from metadata becomes an address and a cache path only when it is one plain name.
    const std::string address = engine::Resources::IsSafeName(name) ? Content().TemplateAddress(name) : "";
    if (address.empty()) {
        engine::Log::Error("DownloadController: refused remote template name \"" + name + "\"" + Where(mode, level));
        co_return;
    }
    // Takes the slot before the size query, so the limit and the duplicate check see this level
    // while the query runs. Each exit below must erase the entry, otherwise the slot stays taken
    // and PeriodicCheck waits forever for an empty map.
    downloadStatusDict[&mode][level] = 0;

    engine::ContentHandle size = Content().GetDownloadSize(address);
    while (!size->done) co_await engine::NextFrame();
    const bool sized = size->status == engine::ContentStatus::Succeeded;
    // A size of 0 means nothing is left to fetch, so the level counts as present. A failed query
    // leaves it out, and a later request may try again.
    if (sized && size->downloadSize == 0) downloadCompletedSet[&mode].insert(level);
    if (!sized || size->downloadSize == 0) {
        downloadStatusDict[&mode].erase(level);
        Content().Release(size);
        if (sized) engine::Log::Info("Successfully downloaded bundle :" + name + Where(mode, level));
        else engine::Log::Error("Failed to query bundle size " + name + Where(mode, level));
        co_return;
    }
    Content().Release(size);

    engine::ContentHandle download = Content().DownloadDependencies(address);
    while (!download->done) {
        downloadStatusDict[&mode][level] = download->percentComplete;
        co_await engine::NextFrame();
    }
    downloadStatusDict[&mode].erase(level);
    Content().Release(download);
    if (download->status != engine::ContentStatus::Succeeded) {
        engine::Log::Error("Failed to download bundle " + name);
        co_return;
    }
    downloadCompletedSet[&mode].insert(level);
    engine::Log::Info("Successfully downloaded bundle :" + name + Where(mode, level));
}

void DownloadController::AutomicDownloadForPicture(const LevelMode& mode, std::string picName, PictureCallback callback) {
    StartRoutine(PictureDownload(&mode, std::move(picName), std::move(callback)));
}

// Name and callback are taken by value because the routine can outlive the call that started it.
engine::Routine DownloadController::PictureDownload(const LevelMode* mode, std::string picName, PictureCallback callback) {
    while (GetDownloadInProgressCount() > ConcurrentDownloadLimit - 1) co_await engine::NextFrame();
    if (!engine::Resources::IsSafeName(picName)) {
        engine::Log::Error("DownloadController: refused picture name \"" + picName + "\" of " + mode->id);
        co_return;
    }
    const std::string path = mode->DownloadBundleName() + "/" + picName + ".png";
    engine::ContentHandle image = Content().LoadImage(path);
    while (!image->done) co_await engine::NextFrame();
    if (image->status != engine::ContentStatus::Succeeded) {
        engine::Log::Error("DownloadController: the picture " + path + " could not be loaded");
        Content().Release(image);
        co_return;
    }
    // The picture stays loaded for whoever keeps it; the handle is not needed any more.
    engine::SpritePtr sprite = image->image;
    Content().Release(image);
    if (callback) callback(sprite);
}

void DownloadController::DeleteCache(const LevelMode& mode, int level) { StartRoutine(Delete(&mode, level)); }

engine::Routine DownloadController::Delete(const LevelMode* modePtr, int level) {
    const LevelMode& mode = *modePtr;
    const std::string* remote = RemoteTemplate(mode, level);
    if (!remote) co_return;
    const std::string name = *remote;
    const std::string address = engine::Resources::IsSafeName(name) ? Content().TemplateAddress(name) : "";
    if (address.empty()) {
        engine::Log::Error("DownloadController: refused remote template name \"" + name + "\"" + Where(mode, level));
        co_return;
    }
    // The records go before the cache is cleared, so the level is not taken as present while the
    // clearing still runs.
    downloadCompletedSet[&mode].erase(level);
    downloadStatusDict[&mode].erase(level);
    engine::ContentHandle clear = Content().ClearDependencyCache(address);
    while (!clear->done) co_await engine::NextFrame();
    engine::Resources::UnloadUnused();
    engine::Log::Info(std::string("Clear cache operation result (DeleteCache) : ") + (clear->result ? "True" : "False") + " " +
                      Where(mode, level));
    Content().Release(clear);
}

}  // namespace Sticker
