/*
 * Drives the boot from the creation of the root controller to the choice of the first scene.
 * Creation sets up the default spawner, and the start shows the preloader and launches a routine
 * that polls for the SDK and then picks the scene. The secure-prefs handler runs apart from that
 * routine but must have raised the session count before the routine reads it, because a count of
 * exactly 1 selects the first-session scene. The start request and the hard-page flag live in
 * per-run state, not in the object, so the static calls work without a controller.
 */
#include "app/AppController.h"

#include <cstdint>
#include <string>

#include "app/DownloadController.h"
#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/LoadingController.h"
#include "app/meta/DailyChallengesController.h"
#include "app/ScreenOrientationController.h"
#include "app/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"
#include "foundation/vemo/Spawner.h"

namespace Sticker {

using Vemo::SecurePrefs;

namespace {
// An empty startLevelMode means that no level was asked for; startLevel counts only beside a
// non-empty mode.
struct AppRunState {
    bool isRequestHardModePage = false;
    std::string startLevelMode;
    std::int64_t startLevel = 0;
};
AppRunState& Run() { return engine::Engine::Current().RunLocal<AppRunState>(); }

// A path that is still empty after the read leaves the chapter as it was, without a log. A path
// that does not load is logged and leaves the pointer null, so users of a chapter must check it.
void ReadChapter(engine::FieldReader& fields, const char* key, std::shared_ptr<Kvt::Chapter>& chapter) {
    std::string path;
    fields.Read(key, path);
    if (path.empty()) return;
    chapter = Kvt::Chapter::Load(path);
    if (!chapter) engine::Log::Error(std::string("AppController: no chapter at ") + path + " for " + key);
}
}  // namespace

void AppController::RegisterTypes() { engine::TypeRegistry::Register<AppController>(kTypeName); }

bool AppController::IsRequestHardModePage() { return Run().isRequestHardModePage; }
void AppController::SetIsRequestHardModePage(bool request) { Run().isRequestHardModePage = request; }
// Only stores the request. WaitSDK reads it when it picks the first scene, so a call made after
// that does not change the scene already chosen.
void AppController::RequestStartLevel(std::string modeId, std::int64_t level) {
    Run().startLevelMode = std::move(modeId);
    Run().startLevel = level;
}

void AppController::ReadFields(engine::FieldReader& fields) {
    ReadChapter(fields, "mainChapter", mainChapter);
    ReadChapter(fields, "premiumChapter", premiumChapter);
    ReadChapter(fields, "collectionChapter", collectionChapter);
    ReadChapter(fields, "dailyChapter", dailyChapter);
    ReadChapter(fields, "hardChapter", hardChapter);
    ReadChapter(fields, "vipChapter", vipChapter);
    fields.Read("toggleBGM", toggleBGM);
    fields.Read("togglePlacedUI", togglePlacedUI);
    fields.Read("hideButtonHome", hideButtonHome);
    fields.Read("hideButtonFreePrize", hideButtonFreePrize);
    fields.Read("hideButtonShop", hideButtonShop);
    fields.Read("hidePowerUps", hidePowerUps);
    fields.Read("hideAdbreak", hideAdbreak);
    fields.Read("hideBlimp", hideBlimp);
    fields.Read("hideSecretGift", hideSecretGift);
    fields.Read("hidePanelKeys", hidePanelKeys);
    fields.Read("hideResultUIBoard", hideResultUIBoard);
    fields.Read("hideButtonDownload", hideButtonDownload);
    fields.Read("noThanksDelay", noThanksDelay);
    fields.Read("freeHintDefault", freeHintDefault);
    fields.Read("freeCompassDefault", freeCompassDefault);
    fields.Read("freeKeysDefault", freeKeysDefault);
    fields.Read("freeClocksDefault", freeClocksDefault);
    ReadRewardFields(fields);
}

// Read on the start-up road: an unreadable count is a first session, not a stopped boot.
std::int64_t AppController::SessionCount() const { return SecurePrefs::GetLongOrAbsent(kSessionCountKey, "AppController"); }
void AppController::SetSessionCount(std::int64_t count) { SecurePrefs::SetLong(kSessionCountKey, count); }

void AppController::OnCreated() {
    SceneSingleton::OnCreated();
    // The base call comes first because it settles which copy is the instance. A copy that is not
    // the instance must not replace the default spawner.
    if (Instance() != this) return;
    spawner_ = std::make_shared<Vemo::Spawner>(transform());
    spawner_->SetAsDefault();
    toggleBGM = true;
    togglePlacedUI = true;
}

void AppController::OnRemoved() {
    spawner_.reset();  // no longer the default spawner
    SceneSingleton::OnRemoved();
}

void AppController::OnStarted() {
    if (Instance() != this) return;
    StartUp();
}

// Runs more than once in a run, so the lists are assigned and not appended to; a second call
// leaves no duplicates. Each call also starts its own WaitSDK routine.
void AppController::StartUp() {
    trackLevelCompletedList = {1, 3, 5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
    trackStickersPlacedList = {500, 1000, 2000, 3000, 5000};
    trackWatchInterstitalList = {5, 10, 15, 20, 25, 30};
    trackWatchRewardedVideoList = {3, 5, 10, 15, 20};
    ScreenOrientationController::InitializeOrientation(false);
    if (LoadingController* loading = LoadingController::Instance()) loading->Preloader("");
    StartRoutine(WaitSDK());
}

engine::Routine AppController::WaitSDK() {
    // The boot scene's objects are created in no fixed order, so the flag is polled; a flag that
    // is already set still costs one frame.
    bool over = false;
    do {
        // Looked up again on each pass, since the manager may be created after this routine has
        // started. Until it exists the SDK counts as not over.
        GeneralManager* general = GeneralManager::Instance();
        over = general && general->IsOverSDK();
        co_await engine::NextFrame();
    } while (!over);
    // The count has already been raised for this session by OnSecurePrefsInitialized: a stored 0
    // has become 1 and gives "Game", a stored 1 has become 2 and gives "Menu".
    const char* first = SessionCount() == 1 ? kFirstSessionScene : kLaterSessionScene;
    if (AppRunState& run = Run(); !run.startLevelMode.empty()) {
        Kvt::Level::SetSelectedType(run.startLevelMode);
        Kvt::Level::Select(run.startLevelMode, run.startLevel);
        // A Daily level also needs its calendar day. The elapsed day is brought up to date before
        // UnixDays is read from the same controller; without that controller the level stays
        // selected but no day is set.
        if (run.startLevelMode == LevelMode::Daily.id) {
            if (DailyChallengesController* daily = DailyChallengesController::Instance()) {
                daily->ActualizeElapsedDay();
                daily->SetSelectedUnixDays(daily->UnixDays());
            }
        }
        engine::Log::Info("AppController: starting with level " + run.startLevelMode + ":" +
                          std::to_string(run.startLevel));
        // A requested level overrides the choice by session count, so a later session also opens
        // the game scene and not the menu.
        first = kFirstSessionScene;
    }
    if (LoadingController* loading = LoadingController::Instance()) loading->LoadSceneReadly(first);
    else engine::Log::Error(std::string("AppController: no loading screen to load ") + first);
}

// Called again by DeleteAccountSteps, so each step here must bear being repeated within one run.
void AppController::OnSecurePrefsInitialized() {
    spawnMode_ = SpawnMode::Immediate;
    LevelMode::Normal.AssignChapter(mainChapter);
    LevelMode::Premium.AssignChapter(premiumChapter);
    LevelMode::Collection.AssignChapter(collectionChapter);
    LevelMode::Daily.AssignChapter(dailyChapter);
    LevelMode::Hard.AssignChapter(hardChapter);
    LevelMode::Vip.AssignChapter(vipChapter);
    UserData::Initialize();
    DownloadController::SetupRemoteVars();
    // A level scene opened beside the boot scene while editing: no session is counted.
    if (engine::SceneManager::sceneCount() >= 2) {
        // The chapters, the player data and the remote variables are already set up at this point.
        // Edit mode skips only the session count, the welcome-gift decision and the Premium level
        // step below.
        isEditMode_ = true;
        return;
    }
    // A stored count at the top of its range stays there.
    if (const std::int64_t count = SessionCount(); count < INT64_MAX) SetSessionCount(count + 1);
    // Decided only while the key is absent. A player whose start data is already loaded at that
    // moment is marked as not eligible.
    if (!SecurePrefs::HasKey(kWelcomeGiftEligibleKey)) UserData::SetIsWelcomeGiftEligible(!UserData::IsStartDataLoaded());
    // The level table agrees again with the saved progress of the first Premium level.
    if (UserData::IsLevelCompleted(LevelMode::Premium, 1)) Kvt::Level::Complete(LevelMode::Premium.id, 1, 1, 0);
}

void AppController::ChangeSpawnMode() {
    spawnMode_ = spawnMode_ == SpawnMode::Normal ? SpawnMode::Immediate : SpawnMode::Normal;
}

}  // namespace Sticker
