// AppController's app-wide services: the rewarded-video gate, the grants that follow ad removal,
// the unlock of all daily challenges and the month card, the account deletion, debug unlocks and
// the extended buttons' press animation.
#include <chrono>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/GeneralManager.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/LevelSession.h"
#include "app/LoadingController.h"
#include "app/UserData.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/FreePrizeController.h"
#include "app/meta/RewardSO.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/SecurePrefs.h"
#include "sdk/TQSDKManager.h"

namespace Sticker {

using Source = DataUpLoading::ConsumeOutputSource;
using FlowAction = DataUpLoading::ConsumeOutputAction;
using FlowType = DataUpLoading::ConsumeOutputEventType;

namespace {
// The result of the load is taken as it is, without a log. A null reward is allowed:
// ClaimPurchased then claims nothing and RemoveAdsRewardKeysAmount gives 0.
void ReadReward(engine::FieldReader& fields, const char* key, std::shared_ptr<const RewardSO>& reward) {
    std::string path;
    fields.Read(key, path);
    if (!path.empty()) reward = RewardSO::Load(path);
}

void Save() {
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->SaveProgress();
}

void RePlayMusic() {
    if (LevelSounds* sound = LevelSounds::Instance()) sound->RePlayMusic();
}

// Claims a reward under the store's purchase context.
void ClaimPurchased(const RewardSO* reward) {
    // The context is state shared by the whole run. It is set before the claim, so that changes
    // reported during it carry the store and the purchase, and cleared afterwards, so that later
    // changes are not reported as part of a purchase.
    DataUpLoading& flow = DataUpLoading::GetInstance();
    flow.SetEvent(Source::store, FlowAction::purchase, FlowType::output);
    if (reward) reward->Claim();
    flow.ClearEvent();
}

// Waits until the scene is gone, so that the caller's next step does not run beside its objects. A
// scene that is not loaded, or an unload that returns no operation, ends the wait at once.
engine::Routine UnloadIfLoaded(const char* scene) {
    if (!engine::SceneManager::GetSceneByName(scene)) co_return;
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::UnloadSceneAsync(scene);
    while (op && !op->isDone) co_await engine::NextFrame();
}
}  // namespace

void AppController::ReadRewardFields(engine::FieldReader& fields) {
    ReadReward(fields, "removeAdsReward", removeAdsReward);
    ReadReward(fields, "unlockDailyReward", unlockDailyReward);
}

// The placement is not used. Both ways to a grant keep the same order: the rewarded count goes up,
// onComplete hands out the reward, and only then does the caller's pause end, so the level does
// not run on during the grant.
void AppController::ShowRewardedAd(std::string_view, RewardedCallback onComplete) {
    // Only a pause taken before the request is the caller's to end.
    LevelSession* session = LevelSession::Instance();
    // Held as a Ref and checked again on use, because the level may be gone when the video ends.
    // If the session held no video pause the reference is empty and endCallersPause does nothing.
    engine::Ref<LevelSession> callerPaused(session && session->HoldsVideoPause() ? session : nullptr);
    auto endCallersPause = [callerPaused] {
        if (LevelSession* level = callerPaused.Get()) level->UnPauseInVideo();
    };
    // With 0 cards the video is asked for. With 1 card that card pays for this offer, and the next
    // offer, at 0, goes to the video again.
    if (UserData::NoAds() <= 0) {
        // The callbacks may run after this method has returned, so they hold their own copies of
        // onComplete and of the pause handling. The success callback also uses this, so the
        // controller must still exist when the video ends.
        TiravoSDK::TQSDKManager::Instance().ShowReward(
            [this, onComplete, endCallersPause] {
                RePlayMusic();
                UserData::IncrementRewardedCount();
                FirebaseAdjustTrackWatchRewarded(UserData::RewardedCount());
                if (onComplete) onComplete();
                endCallersPause();
            },
            [endCallersPause] {
                // A failed video grants and counts nothing, but the caller's pause must still end,
                // or the level would stay paused.
                RePlayMusic();
                endCallersPause();
                engine::Log::Info("play video fail");
            });
        return;
    }
    DataUpLoading& flow = DataUpLoading::GetInstance();
    // The context covers only the spending of the card. It is cleared before onComplete runs, so
    // that the reward itself is not reported as a cost of the card.
    flow.SetEvent(Source::noad_card, FlowAction::cost, FlowType::cost);
    UserData::ConsumeNoAds(1, false, true);
    flow.ClearEvent();
    UserData::IncrementRewardedCount();
    if (onComplete) onComplete();
    endCallersPause();
}

int AppController::RemoveAdsRewardKeysAmount() const { return removeAdsReward ? removeAdsReward->Amount() : 0; }

void AppController::ClaimRemoveAdsReward() {
    Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    // Keeps the reward from being claimed again while ad removal is on. Without a game base the
    // check cannot be made and the claim goes ahead.
    if (kvt && kvt->HasRemoveAds()) return;
    TiravoSDK::TQSDKManager::Instance().RemoveAD();
    ClaimPurchased(removeAdsReward.get());
    if (KeyCurrencyUIController* keys = KeyCurrencyUIController::Instance())
        keys->AddKeyWithCurrencyEffect(RemoveAdsRewardKeysAmount(), {0, 0});
    Save();
}

void AppController::ClaimUnlockAllDaily() {
    // The reward is claimed and saved even if there is no daily controller; only the unlock is
    // then left out, with an error in the log.
    ClaimPurchased(unlockDailyReward.get());
    if (DailyChallengesController* daily = DailyChallengesController::Instance()) daily->UnlockAll();
    else engine::Log::Error("AppController.ClaimUnlockAllDaily: no daily challenges to unlock");
    Save();
}

void AppController::ClaimMonthCard(const RewardBundleSO& packRewards) {
    ClaimPurchased(&packRewards);
    Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    profile.SetMonthCardState(true);
    // The stored date is the end of the card and not the day of purchase: a card bought on 1 March
    // stores 31 March.
    profile.SetMonthCardBuyTime(Glimmerfold_UserProfile::DateText(profile.NowTimeDateTime() + std::chrono::days{30}));
    profile.SetMonthCardCanGetDailyRewardState(false);
    profile.SetNoAdCardGetState(true);
    // Raised after the profile has been filled, so that listeners find the new state, and before
    // the save, so that what they change in response is saved too.
    Events::BUYMONTHCARD().Invoke(true);
    Save();
}

void AppController::DeleteAccount() {
    Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    if (!kvt) {
        engine::Log::Error("AppController.DeleteAccount: no game base to start again with");
        return;
    }
    kvt->FadeIn(
        [this] {
            Kvt::KvtController* base = Kvt::KvtController::Instance();
            // Read before the stores are cleared and handed on to the routine, which could no
            // longer learn it from them afterwards.
            const bool hadRemoveAds = base && base->HasRemoveAds();
            Kvt::Level::Select(LevelMode::Normal.id, 1);
            // The free prize resets first, so that the clear below also empties what it writes.
            if (FreePrizeController* prize = FreePrizeController::Instance()) prize->ResetAllProgress();
            // All three stores: best scores, unlocks and saved levels go too.
            Vemo::SecurePrefs::Init();
            UserData::Clear();
            AdBreakUIController::ResetAdBreak();
            StartRoutine(DeleteAccountSteps(hadRemoveAds));
        },
        0);
}

// The content scenes go first, so that none of their screens is alive while the player data is
// built again. OnSecurePrefsInitialized must come before StartUp, because the routine started
// there picks the scene by the session count.
engine::Routine AppController::DeleteAccountSteps(bool hadRemoveAds) {
    co_await UnloadIfLoaded(kFirstSessionScene);
    co_await UnloadIfLoaded(kLaterSessionScene);
    // Looked up again, since frames have passed during the unloading.
    Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    if (kvt) kvt->InitializeSecurePrefs();
    OnSecurePrefsInitialized();
    StartUp();
    // The cleared stores are written now, so the next archive upload carries them.
    if (kvt) {
        kvt->SaveProgress();
        kvt->FadeOut(nullptr, 0);
    }
    Vemo::AudioManager& audio = Vemo::AudioManager::Instance();
    audio.UnmuteMusic();
    audio.UnmuteSFX();
    co_await engine::NextFrame();
    // Comes after the save of the cleared state. ClaimRemoveAdsReward makes its own save, and does
    // nothing if ad removal is still in effect.
    if (hadRemoveAds) ClaimRemoveAdsReward();
}

void AppController::UnlockAllLevels() {
    if (!GeneralManager::IsDebug()) return;
    // Levels are numbered from 1 up to and including levelCount: a count of 3 gives 1, 2 and 3. A
    // null chapter counts as 0, so its loop does not run. The daily and hard chapters are not
    // walked here.
    auto count = [](const std::shared_ptr<Kvt::Chapter>& chapter) { return chapter ? chapter->levelCount : 0; };
    for (int n = 1; n <= count(mainChapter); ++n) Kvt::Level::Complete(LevelMode::Normal.id, n, 1, 0);
    for (int n = 1; n <= count(collectionChapter); ++n) UserData::SetHasNoticedCollectionBook(n);
    for (int n = 1; n <= count(premiumChapter); ++n) UserData::UnlockPremiumLevel(n);
    for (int n = 1; n <= count(vipChapter); ++n) UserData::UnlockVipLevel(n);
}

void AppController::OnButtonExClicked(engine::Transform& transform) {
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) {
        kvt->PlayClickSound();
        kvt->TriggerTaptic(1);
    }
    // A punch still running is completed first, which puts the scale back at rest. Otherwise a
    // quick second click would take a half-shrunk scale as its base and the button would drift in
    // size.
    engine::DOKill(transform, true);
    // The punch is relative to the present scale: at 1 it is -0.15, so the button dips towards
    // 0.85 and is back after 0.2 seconds. SetUpdate(true) lets it play while game time is paused.
    engine::DOPunchScale(transform, transform.localScale() * -0.15f, 0.2f, 1, 1).SetUpdate(true);
}

void AppController::OnShouldShowInterOpenPreloader(bool show) {
    LoadingController* loading = LoadingController::Instance();
    if (!loading) return;
    if (show) loading->ShowResume(2);
    else loading->HideResume();
}

void AppController::OnRemoteVarsUpdate() {
    if (AdBreakUIController* adBreak = AdBreakUIController::Instance()) adBreak->Reset();
}

// Neither callback is kept or called, so a caller must not wait for one of them.
void AppController::ListenRewardedAd(Kvt::AudiomobPlacement placement, std::function<void()>, std::function<void()>) {
    audiomobPlacement = placement;
}

Kvt::AudiomobPlacement AppController::PlayingPlacement() const {
    const Kvt::KvtController* kvt = Kvt::KvtController::Instance();
    return kvt ? kvt->PlayingPlacement() : Kvt::AudiomobPlacement::None;
}

void AppController::PauseAudioAd() {
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->PauseAudioAd();
}

void AppController::ResumeAudioAd() {
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->ResumeAudioAd();
}

// The placement is not reset here, so outside a level the pause is requested again on each late
// frame while one of these two placements is set. PauseAudioAd must therefore bear repeated calls.
void AppController::OnLateFrame() {
    if (Instance() != this || LevelSession::Instance()) return;
    if (audiomobPlacement == Kvt::AudiomobPlacement::PowerupCompass || audiomobPlacement == Kvt::AudiomobPlacement::FreePrize)
        PauseAudioAd();
}

}  // namespace Sticker
