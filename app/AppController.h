#pragma once
// The root controller of the boot scene. When it is created it makes the default spawner; when it
// starts it shows the preloader and waits (once a frame) for the SDK, then has the loading screen
// load the first scene: "Game" on the very first session, "Menu" on every later one. When the game
// base has loaded the player's stores it wires the level modes to their chapters, initialises the
// player data and counts its own session ("SessionCount", apart from the game base's
// "session_count"). It also carries the presentation switches that the screens read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/RewardPayload.h"
#include "engine/Routine.h"
#include "foundation/kvt/AudiomobPlacement.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Kvt {
class Chapter;
}
namespace Vemo {
class Spawner;
}
namespace engine {
class Transform;
}

namespace Sticker {

class RewardSO;
class RewardBundleSO;

enum class SpawnMode { Normal = 0, Immediate = 1 };

class AppController : public Vemo::SceneSingleton<AppController> {
public:
    static constexpr const char* kTypeName = "Sticker.AppController";

    static constexpr const char* RemoteVarsSpawnMode = "spawnMode";
    static constexpr const char* RemoteVarsFreePrizeMode = "freePrizeMode";
    static constexpr const char* RemoteVarsRemoveAds = "removeAdsPricing";
    static constexpr int MinLevelToPlayPremium = 3;
    static constexpr int MinLevelToPlayHard = 10;
    static constexpr const char* kSessionCountKey = "SessionCount";
    static constexpr const char* kWelcomeGiftEligibleKey = "welcome_gift_eligible";
    static constexpr const char* kFirstSessionScene = "Game";
    static constexpr const char* kLaterSessionScene = "Menu";

    static void RegisterTypes();

    // The result screen asks the menu for the Hard page; the menus clear it. Per run.
    static bool IsRequestHardModePage();
    static void SetIsRequestHardModePage(bool request);
    // A level to open in place of the first scene once the SDK is over (the main program's
    // --level): selected as the menu would, a Daily one on today's calendar day. Per run.
    static void RequestStartLevel(std::string modeId, std::int64_t level);

    // Scene data (chapter fields name chapter assets, "Chapters/Normal").
    std::shared_ptr<Kvt::Chapter> mainChapter, premiumChapter, collectionChapter, dailyChapter, hardChapter, vipChapter;
    bool toggleBGM = true;
    bool togglePlacedUI = true;
    bool hideButtonHome = false, hideButtonFreePrize = false, hideButtonShop = false, hidePowerUps = false,
         hideAdbreak = false, hideBlimp = false, hideSecretGift = false, hidePanelKeys = false,
         hideResultUIBoard = false, hideButtonDownload = false;
    // Keys granted with ad removal and with the unlock of every daily challenge (reward assets).
    std::shared_ptr<const RewardSO> removeAdsReward, unlockDailyReward;
    float noThanksDelay = 1.5f;
    int freeHintDefault = 1, freeCompassDefault = 1, freeKeysDefault = 50, freeClocksDefault = 0;
    // Analytics milestones, filled when the controller starts; nothing reports them yet.
    std::vector<int> trackLevelCompletedList, trackWatchInterstitalList, trackWatchRewardedVideoList,
        trackStickersPlacedList;
    // The audio-advertisement placement last asked for.
    Kvt::AudiomobPlacement audiomobPlacement = Kvt::AudiomobPlacement::None;

    SpawnMode GetSpawnMode() const { return spawnMode_; }
    void SetSpawnMode(SpawnMode mode) { spawnMode_ = mode; }
    bool IsEditMode() const { return isEditMode_; }
    void SetIsEditMode(bool on) { isEditMode_ = on; }

    bool ToggleBGM() const { return toggleBGM; }
    bool TogglePlacedUI() const { return togglePlacedUI; }
    bool HideButtonHome() const { return hideButtonHome; }
    bool HideButtonFreePrize() const { return hideButtonFreePrize; }
    bool HideButtonDownload() const { return hideButtonDownload; }
    bool HideButtonShop() const { return hideButtonShop; }
    bool HidePowerUps() const { return hidePowerUps; }
    bool HideAdbreak() const { return hideAdbreak; }
    bool HideBlimp() const { return hideBlimp; }
    bool HideSecretGift() const { return hideSecretGift; }
    bool HidePanelKeys() const { return hidePanelKeys; }
    bool HideResultUIBoard() const { return hideResultUIBoard; }
    float NoThanksDelay() const { return noThanksDelay; }
    int FreeHintDefault() const { return freeHintDefault; }
    int FreeCompassDefault() const { return freeCompassDefault; }
    int FreeKeysDefault() const { return freeKeysDefault; }
    int FreeClocksDefault() const { return freeClocksDefault; }
    bool ForceRedirectToMenu() const { return true; }
    bool DownloadEnabled() const { return true; }

    // The app's own session counter in the save store.
    std::int64_t SessionCount() const;
    void SetSessionCount(std::int64_t count);

    // Handler of the game base's secure-prefs-initialised event.
    void OnSecurePrefsInitialized();
    // Debug: flips between Normal and Immediate.
    void ChangeSpawnMode();

    // ---- services (AppControllerServices.cpp)
    using RewardedCallback = std::function<StickerOther::Reward()>;
    // The one gate of every rewarded-video offer. With a no-ad card one card is spent instead and
    // the offer is granted at once; otherwise the video is asked for and only its success grants.
    // A video pause the caller took for it (LevelSession::PauseInVideo) ends when the video does,
    // after the grant; a popup's own pause is never touched.
    void ShowRewardedAd(std::string_view placement, RewardedCallback onComplete);
    int RemoveAdsRewardKeysAmount() const;
    // Nothing while ad removal is in effect.
    void ClaimRemoveAdsReward();
    void ClaimUnlockAllDaily();
    void ClaimMonthCard(const RewardBundleSO& packRewards);
    // Behind a fade: clears the three stores (written again at once, so the cloud archive gets the
    // cleared state), unloads the content scenes and starts again as a first session. Ad removal
    // stays.
    void DeleteAccount();
    // Debug builds only: completes, notices and unlocks every level.
    void UnlockAllLevels();
    void OnButtonExClicked(engine::Transform& transform);
    void OnShouldShowInterOpenPreloader(bool show);
    void OnRemoteVarsUpdate();
    // Audio advertisements: only the placement is kept; nothing plays them.
    void ListenRewardedAd(Kvt::AudiomobPlacement placement, std::function<void()> onComplete, std::function<void()> onFailed);
    Kvt::AudiomobPlacement PlayingPlacement() const;
    void PauseAudioAd();
    void ResumeAudioAd();
    // Hooks of support and attribution services this game has none of.
    void OpenHelpshift() {}
    void InitializeTrackToken() {}
    void FirebaseTrackMissionComplete() {}
    void FirebaseAdjustTrackWatchRewarded(int) {}

    void OnCreated() override;
    void OnStarted() override;
    void OnLateFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

    // Filling the milestone lists, the orientation, the preloader and the wait for the SDK; run
    // at start and again after an account deletion.
    void StartUp();

private:
    engine::Routine WaitSDK();
    engine::Routine DeleteAccountSteps(bool hadRemoveAds);
    void ReadRewardFields(engine::FieldReader& fields);

    std::shared_ptr<Vemo::Spawner> spawner_;
    SpawnMode spawnMode_ = SpawnMode::Normal;
    bool isEditMode_ = false;
};

}  // namespace Sticker
