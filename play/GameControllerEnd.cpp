// The end of a level: the stored progress, the win and its timed routine, the loss with its one
// revive, and the ways out (menu, next level, reload).
#include <algorithm>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/DownloadController.h"
#include "app/Events.h"
#include "app/InAppReviewController.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/LoadingController.h"
#include "app/UserData.h"
#include "app/leveltime/PauseUIController.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/HardModeController.h"
#include "engine/Log.h"
#include "engine/Saturating.h"
#include "engine/render/Camera.h"
#include "foundation/behaviours/VibrationController.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "play/GameController.h"
#include "play/SoundController.h"
#include "play/items/Book.h"
#include "sdk/DataAnalytics.h"

namespace Sticker {

namespace {

// Takes a level from its last move to the next scene. OnWin records the score and asks for a save
// before WinRoutine stops the board, waits out an ad break, plays the closing camera and shows the
// result screen. OnLose stops the board the same way, then offers a revive the first time and a
// retry after that. Revive undoes the stop in place, while the other exits go through a scene
// transition that saves progress. HasSimulationCompleted is set by both routines and cleared by a
// revive.
Kvt::KvtController* Kvt() { return Kvt::KvtController::Instance(); }

// A mode without a chapter counts as 0 levels, so the checks at the end of the file then take a
// selected level of 1 as the last one.
std::int64_t LevelCountOf(const LevelMode& mode) {
    Kvt::Chapter* chapter = mode.Chapter();
    return chapter ? chapter->LevelCount() : 0;
}

}  // namespace

// ---- bindings

void GameController::BindLevelEnd() {
    // The second argument is the key by which UnbindLevelEnd removes the handler. Most of these
    // lambdas hold a bare this, so the unbinding must come before the controller goes away.
    if (Kvt::KvtController* kvt = Kvt()) kvt->onBeforeSaveProgress.Add([this] { SaveLevel(); }, this);
    if (ResultUIController* result = ResultUIController::Instance()) {
        result->onButtonNextClicked.Add([this] { GoToNextLevel(); }, this);
        result->onButtonRateClicked.Add([this] { Rate(); }, this);
        result->onConfettiShown.Add([] {
            if (VibrationController* vibration = VibrationController::Instance()) vibration->Haptic();
        }, this);
    }
    if (InGameUIController* hud = InGameUIController::Instance()) {
        hud->onButtonHomeClicked.Add([] { PauseUIController::Open(); }, this);
        hud->onButtonCheatZClicked.Add([this] { CheatSpawnThree(); }, this);
        hud->onButtonCheatXClicked.Add([this] { CheatSpawnOne(); }, this);
        hud->onButtonCheatCClicked.Add([this] { CheatSpawnAll(); }, this);
    }
}

void GameController::UnbindLevelEnd() {
    if (Kvt::KvtController* kvt = Kvt()) kvt->onBeforeSaveProgress.RemoveAll(this);
    if (ResultUIController* result = ResultUIController::Instance()) {
        result->onButtonNextClicked.RemoveAll(this);
        result->onButtonRateClicked.RemoveAll(this);
        result->onConfettiShown.RemoveAll(this);
    }
    if (InGameUIController* hud = InGameUIController::Instance()) {
        hud->onButtonHomeClicked.RemoveAll(this);
        hud->onButtonCheatZClicked.RemoveAll(this);
        hud->onButtonCheatXClicked.RemoveAll(this);
        hud->onButtonCheatCClicked.RemoveAll(this);
    }
}

// ---- saving

void GameController::SaveLevel() {
    // OnWin sets isAllowedToSave just before its SaveProgress call, since a save request that
    // finds it false stores nothing from here.
    if (!isAllowedToSave || !CurrentLevelMode) return;
    // These values are stored when there is no main camera: z -20 and an orthographic size of 0.
    engine::Vector3 position{0, 0, -20};
    float size = 0;
    if (engine::Camera* camera = engine::Camera::main()) {
        position = camera->transform().position();
        size = camera->orthographicSize;
    }
    UserData::SaveLevel(*CurrentLevelMode, ProgressKeyLevel(), placedStickersIndex, position, size);
}

// ---- the win

void GameController::OnWin() {
    const std::int64_t key = ProgressKeyLevel();
    // Has to be read before Complete records this win, or a first hard win would look like a
    // replay and OnWinSetupRewards would give nothing.
    isReceiveRewardHardMode = Kvt::Level::GetScore(LevelMode::Hard.id, key) == 0;
    if (Metadata && CurrentLevelMode) {
        Kvt::Level::Complete(CurrentLevelMode->id, key, 1, 0);
        // Modes are told apart by address, so CurrentLevelMode must point at the shared LevelMode
        // objects; a copy would match no branch.
        if (CurrentLevelMode == &LevelMode::Normal) {
            const int level = LevelAsInt(CurrentLevel);
            if (Kvt::KvtController* kvt = Kvt()) kvt->TrackLevelComplete(level, 1, 1);
            // A level reached by skipping its predecessor for an advertisement opens no hard span.
            const NormalLevelsUnlocker* unlocker = NormalLevelsUnlocker::Instance();
            // Both parts are needed: level 8 opened by an advertisement counts as skipped while
            // level 7 has score 0, and no longer once level 7 has been won.
            const bool skipped = unlocker && unlocker->IsUnlockedViaRV(level) &&
                                 Kvt::Level::GetScore(LevelMode::Normal.id, engine::SaturatingSub<std::int64_t>(CurrentLevel, 1)) == 0;
            if (HardModeController* hard = HardModeController::Instance(); hard && !skipped) hard->SetCurrentSpanIndex(level);
        }
    }
    // Stored before the routine: a game closed during it keeps the win.
    isAllowedToSave = true;
    if (Kvt::KvtController* kvt = Kvt()) kvt->SaveProgress();
    StartRoutine(WinRoutine());
}

// Shared by win and loss. Revive has to give back what is taken here: Kvt input, sticker touch,
// camera input and the three forced power-up blocks. The hooks are optional, so each is tested
// before its call.
void GameController::StopBoardForEnd() {
    if (endHooks.disableCompass) endHooks.disableCompass();
    if (Kvt::KvtController* kvt = Kvt()) kvt->DisableInput();
    DisableTouchStickerInput();
    if (InGameUIController* hud = InGameUIController::Instance()) {
        hud->ForceDisablePowerUpCompass();
        hud->ForceDisablePowerUpHint();
        hud->ForceDisablePowerUpClock();
    }
    if (endHooks.setCameraInputEnabled) endHooks.setCameraInputEnabled(false);
    if (endHooks.pauseAndHideBlimp) endHooks.pauseAndHideBlimp();
}

engine::Routine GameController::WinRoutine() {
    const bool daily = CurrentLevelMode == &LevelMode::Daily;
    // Daily wins do not raise this event.
    if (!daily && !Events::GAMEOVER().Empty()) Events::GAMEOVER().Invoke(true, false);
    HasSimulationCompleted = true;
    if (endHooks.hideSecretGift) endHooks.hideSecretGift();
    StopBoardForEnd();
    completedFillAnimationCount = 0;
    // The fill counter starts from zero with one fill expected per background of the book, or none
    // without a book.
    fillAnimationCount = book ? static_cast<int>(book->Backgrounds().size()) : 0;

    // Waited for on both sides of the delay, because an ad break may be open already or may open
    // while the delay runs.
    co_await WaitUntilAdBreakClosed();
    const float startDelay = daily ? kDailyWinStartDelay : kWinStartDelay;
    co_await engine::WaitForSeconds{startDelay};
    co_await WaitUntilAdBreakClosed();
    // Tops the start delay up, so that the two waits add up to kWinStepDelay; a daily win goes on
    // after its own delay alone.
    if (!daily) co_await engine::WaitForSeconds{kWinStepDelay - startDelay};

    if (mainBook && !mainBook->content.comicStrips.empty()) {
        // The last strip frames the picture itself.
        co_await engine::WaitForSeconds{0.75f};
    } else if (daily) {
        if (endHooks.setFinishedCamera) endHooks.setFinishedCamera(kFinishCameraDuration);
        // The wait covers 0.4 of the camera move plus half a second, so the result screen does not
        // wait for the full duration.
        co_await engine::WaitForSeconds{kFinishCameraDuration * 0.4f};
        co_await engine::WaitForSeconds{0.5f};
    } else {
        if (endHooks.setFinishedCamera) endHooks.setFinishedCamera(kFinishCameraDuration);
        // The sound comes at 0.6 of the camera time and the reveal at 0.8: with a duration of 2
        // seconds, at 1.2 and 1.6. The reveal is awaited, so its own length delays the result
        // screen further.
        co_await engine::WaitForSeconds{kFinishCameraDuration * 0.6f};
        if (SoundController* sound = SoundController::Instance()) sound->PlayCompleteSFX();
        co_await engine::WaitForSeconds{kFinishCameraDuration * 0.2f};
        if (endHooks.revealPicture) co_await endHooks.revealPicture();
        co_await engine::WaitForSeconds{0.5f};
    }

    ResultUIController* result = ResultUIController::Instance();
    // Off when the selected level is the last one, and also when an early level is replayed with
    // the whole mode complete.
    if (result) result->IsNewLevelAvailable = !IsLastLevel() && !IsAllLevelComplete();
    if (Metadata && result) {
        SetBookThumbnail();
        result->SetBookTitle(TiravoFramework::LanguageManager::Instance().GetText(Metadata->title));
        if (daily) result->ChangeTextCompletedToDaily();
    }
    // Comes before Show, so the reward is already set on the screen when it opens.
    OnWinSetupRewards();

    const bool normal = CurrentLevelMode == &LevelMode::Normal;
    // Holds a copied flag instead of the controller, so it can run after the controller has gone.
    auto onComplete = [normal] {
        if (normal)
            if (InAppReviewController* review = InAppReviewController::Instance()) review->Request();
        // Gives back the input that StopBoardForEnd turned off.
        if (Kvt::KvtController* kvt = Kvt()) kvt->EnableInput();
    };
    // Without a result screen the input comes back at once, so the level can still be left.
    if (result) result->Show(onComplete);
    else onComplete();
}

void GameController::SetBookThumbnail() {
    ResultUIController* result = ResultUIController::Instance();
    if (!result || !Metadata || !CurrentLevelMode) return;
    const std::string& name = Metadata->thumbnailColoredName;
    // A bundled sprite is tried first and ends the method; the download below is the fallback. An
    // empty name skips both.
    if (engine::SpritePtr sprite = name.empty() ? nullptr : engine::Sprite::Load("cardUIs/" + name)) {
        result->SetBookThumbnail(sprite);
        return;
    }
    DownloadController* download = DownloadController::Instance();
    if (!download || name.empty()) return;
    // The picture may arrive while the screen already shows, or after the scene has gone.
    download->AutomicDownloadForPicture(*CurrentLevelMode, name, [](const engine::SpritePtr& sprite) {
        // Captures nothing and looks the screen up again on arrival, so a late picture finds
        // either a live screen or none.
        if (ResultUIController* screen = ResultUIController::Instance(); screen && sprite) screen->SetBookThumbnail(sprite);
    });
}

// A hard level pays on its first win, as noted by OnWin; a daily level has no such test here.
// Other modes leave reward empty and return before the claim.
void GameController::OnWinSetupRewards() {
    std::shared_ptr<const RewardSO> reward;
    if (CurrentLevelMode == &LevelMode::Hard && isReceiveRewardHardMode && Metadata) {
        if (HardModeController* hard = HardModeController::Instance()) reward = hard->GetLevelReward(Metadata->levelNumber);
    } else if (CurrentLevelMode == &LevelMode::Daily && Metadata) {
        if (DailyChallengesController* daily = DailyChallengesController::Instance()) reward = daily->GetReward(Metadata->levelNumber);
    }
    if (!reward) return;
    if (ResultUIController* result = ResultUIController::Instance()) result->SetReward(reward);
    DataUpLoading& flow = DataUpLoading::GetInstance();
    // The tag is set before Claim and cleared after it, so that it covers this one reward.
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::gameover, DataUpLoading::ConsumeOutputAction::get,
                  DataUpLoading::ConsumeOutputEventType::output);
    reward->Claim();
    flow.ClearEvent();
}

// ---- the loss and the revive

void GameController::OnLose() { StartRoutine(LoseRoutine()); }

engine::Routine GameController::LoseRoutine() {
    HasSimulationCompleted = true;
    StopBoardForEnd();
    co_await WaitUntilAdBreakClosed();
    co_await engine::WaitForSeconds{kLoseDelay};
    co_await WaitUntilAdBreakClosed();
    // The popups below need input again. Sticker touch and camera input stay off until Revive
    // restores them.
    if (Kvt::KvtController* kvt = Kvt()) kvt->EnableInput();

    // The popup callbacks may outlive the controller, so they hold this reference and test it
    // before use.
    engine::Ref<GameController> self(this);
    auto toMenu = [self] {
        if (self) self->GoToMenu();
    };
    if (isAllowedToRevive) {
        // Spent when the offer is made, not when it is accepted: a second loss goes straight to
        // the retry popup.
        isAllowedToRevive = false;
        if (ReviveUIController* revive = ReviveUIController::Instance())
            revive->Show([self] { if (self) self->Revive(); }, toMenu);
        co_return;
    }
    if (RetryUIController* retry = RetryUIController::Instance()) {
        retry->Show(
            [self] {
                AppController* app = AppController::Instance();
                if (!app) return;
                app->ShowRewardedAd("daily_retry", [self] {
                    if (RetryUIController* popup = RetryUIController::Instance()) popup->Hide();
                    if (self) self->Retry();
                    // Returned even if the controller has gone, so the reward does not depend on
                    // the scene.
                    return UserData::GetAccumulatedRewards("daily_retry");
                });
            },
            toMenu);
    }
}

// Nothing is undone up front; the board comes back inside the reward callback, so without that
// callback the level stays lost.
void GameController::Revive() {
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<GameController> self(this);
    app->ShowRewardedAd("daily_revive", [self] {
        if (self) {
            self->HasSimulationCompleted = false;
            if (ReviveUIController* popup = ReviveUIController::Instance()) popup->Hide();
            if (InGameUIController* hud = InGameUIController::Instance()) {
                hud->RevokeForceDisablePowerUpCompass();
                hud->RevokeForceDisablePowerUpHint();
                hud->RevokeForceDisablePowerUpClock();
            }
            // Listeners run after the power-ups are released but before input, sticker touch and
            // camera come back, so they can prepare the board first.
            self->onRevived.Invoke();
            if (Kvt::KvtController* kvt = Kvt()) kvt->EnableInput();
            self->EnableTouchStickerInput();
            if (self->endHooks.setCameraInputEnabled) self->endHooks.setCameraInputEnabled(true);
        }
        return UserData::GetAccumulatedRewards("daily_revive");
    });
}

// A missing ad break screen counts as closed, so the wait cannot hang for lack of one.
engine::Routine GameController::WaitUntilAdBreakClosed() {
    auto closed = [] {
        const AdBreakUIController* adBreak = AdBreakUIController::Instance();
        return !adBreak || !adBreak->IsShowing();
    };
    co_await engine::Until(closed);
}

// ---- the ways out

void GameController::GoToMenu() {
    LoadingController* loading = LoadingController::Instance();
    if (!loading) return;
    // Read now and captured by value, so the transition callback does not need the controller.
    const auto [level, mode] = AnalyticsLevel();
    loading->SceneTransition("Game", "Menu", true, [level, mode] {
        TiravoSDK::DataAnalytics::Instance().GameFail(level, mode);
        if (Kvt::KvtController* kvt = Kvt()) kvt->SaveProgress();
    });
}

void GameController::Retry() { StartRoutine(ReloadRoutine(0)); }

// Loads the same scene again; the selected level is the one thing that differs between a retry and
// a move to the next level.
engine::Routine GameController::ReloadRoutine(float delay) {
    co_await engine::WaitForSeconds{delay};
    LoadingController* loading = LoadingController::Instance();
    if (!loading) co_return;
    loading->SceneTransition("Game", "Game", true, [] {
        if (Kvt::KvtController* kvt = Kvt()) kvt->SaveProgress();
    });
}

void GameController::GoToNextLevel() {
    if (!CurrentLevelMode) return;
    const LevelMode& mode = *CurrentLevelMode;
    if (IsLastLevel(mode)) return;
    const std::int64_t following = engine::SaturatingAdd<std::int64_t>(CurrentLevel, 1);
    std::int64_t next = following;
    if (&mode == &LevelMode::Normal) {
        // For 12 completed levels, a replay of level 3 leads to 13. If level 12 was opened by an
        // advertisement and level 11 still has score 0, it leads to 4 instead.
        const std::int64_t completed = Kvt::Level::GetCompletedLevels(mode.id);
        if (completed >= LevelCountOf(mode)) return;
        // A replayed old level leads on to the player's frontier, unless the frontier was reached
        // by skipping a level for an advertisement.
        const NormalLevelsUnlocker* unlocker = NormalLevelsUnlocker::Instance();
        const bool skipped = unlocker && unlocker->IsUnlockedViaRV(LevelAsInt(completed)) &&
                             Kvt::Level::GetScore(mode.id, engine::SaturatingSub<std::int64_t>(completed, 1)) == 0;
        next = skipped ? following : engine::SaturatingAdd<std::int64_t>(completed, 1);
    } else if (&mode == &LevelMode::Hard) {
        // Hard levels follow NextLevelNumber rather than counting up by one; zero or less means
        // there is nowhere to go.
        if (NextLevelNumber <= 0) return;
        next = NextLevelNumber;
    }
    // The level that will be loaded must be on the device, else the way leads to the menu.
    const DownloadController* download = DownloadController::Instance();
    // Without a download controller the check is passed over and the level is loaded directly.
    if (download && !download->HasBeenCached(mode, LevelAsInt(next))) {
        GoToMenu();
        return;
    }
    // The selection must change before the reload starts, or the same level would come up again.
    Kvt::Level::Select(mode.id, next);
    StartRoutine(ReloadRoutine(0));
}

bool GameController::IsLastLevel() const { return CurrentLevelMode && IsLastLevel(*CurrentLevelMode); }

bool GameController::IsLastLevel(const LevelMode& mode) const {
    // Goes by the selected level, not by progress: with 50 levels, selecting level 50 makes this
    // true even if earlier ones are unfinished.
    return Kvt::Level::GetSelected(mode.id) >= LevelCountOf(mode);
}

bool GameController::IsAllLevelComplete() const { return CurrentLevelMode && IsAllLevelComplete(*CurrentLevelMode); }

bool GameController::IsAllLevelComplete(const LevelMode& mode) const {
    // Goes by the completed count, whichever level is selected, so it also holds during a replay.
    return Kvt::Level::GetCompletedLevels(mode.id) >= LevelCountOf(mode);
}

}  // namespace Sticker
