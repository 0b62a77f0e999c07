/*
 * Plays the end-of-level screen: a timed reveal of board, confetti, badges, collected stickers and
 * buttons, followed by the bonus-reward, download and navigation actions. OnStarted records
 * whether the level is a replay, and SetReward may hand over a reward; Show reads both. Show
 * blanks the screen, lays its steps on one sequence, sequenceShow, and passes the first free time
 * to ChooseNavigation, which adds the buttons to the same sequence. The bonus and download buttons
 * work through rewarded ads, whose callbacks hold a Ref because the screen may be gone when an ad
 * ends.
 */
#include "screens/ResultUIController.h"

#include <algorithm>
#include <string>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/GeneralManager.h"
#include "app/LevelMode.h"
#include "app/LoadingController.h"
#include "app/ScreenOrientationController.h"
#include "app/UserData.h"
#include "app/meta/FreePrizeController.h"
#include "app/meta/HardModeController.h"
#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/Utility.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "play/GameController.h"
#include "play/ScreenCaptureController.h"
#include "play/SoundController.h"
#include "screens/RewardPopupController.h"
#include "screens/SetActive.h"
#include "sdk/DataAnalytics.h"
#include "sdk/TQSDKManager.h"

namespace Sticker::UI {

namespace {

void SetParentActive(const engine::Ref<engine::RectTransform>& rect, bool active) {
    if (!rect) return;
    if (engine::Transform* parent = rect->transform().parent()) parent->gameObject().SetActive(active);
}

std::string Text(std::string_view key) { return TiravoFramework::LanguageManager::Instance().GetText(key); }

// The helpers below ask Kvt for the selection on each call, so their answers follow a change of
// mode or level during the screen's life. If the mode lookup gives null, Selected is false for any
// mode.
const LevelMode* SelectedMode() { return LevelMode::FindById(Kvt::Level::SelectedType()); }
std::int64_t SelectedLevel() { return Kvt::Level::GetSelected(Kvt::Level::SelectedType()); }
bool Selected(const LevelMode& mode) { return SelectedMode() == &mode; }
bool HasScore(const LevelMode& mode, std::int64_t level) { return Kvt::Level::GetScore(mode.id, level) > 0; }
// The range check keeps the 64-bit level within what an int holds before the cast; level 0 or
// below and anything above 1,000,000 count as not unlocked.
bool UnlockedViaRV(std::int64_t level) {
    const NormalLevelsUnlocker* unlocker = NormalLevelsUnlocker::Instance();
    return unlocker && level >= 1 && level <= 1'000'000 && unlocker->IsUnlockedViaRV(static_cast<int>(level));
}
// A Normal level won through an advertisement's unlock while the level before it is unplayed.
bool SkippedAhead(std::int64_t level) { return UnlockedViaRV(level) && !HasScore(LevelMode::Normal, level - 1); }
// Without a chapter the count is 0, which makes the n + 1 <= count and n < count tests in
// IsDisableUnlockNextBookText fail for any level from 1 up.
std::int64_t NormalLevelCount() {
    const Kvt::Chapter* chapter = LevelMode::Normal.Chapter();
    return chapter ? chapter->LevelCount() : 0;
}

// Scales from 0 to 1 with the screen's elastic pop, activating the object.
void Pop(engine::Transform& transform) {
    transform.gameObject().SetActive(true);
    // The scale is zeroed in the same call as the activation, so the object does not appear at
    // full size before the tween starts.
    transform.SetLocalScale({0, 0, 0});
    engine::DOScale(transform, 1, ResultUIController::kPopSeconds)
        .SetEase(engine::Ease::OutElastic, ResultUIController::kPopAmplitude)
        .SetUpdate(true);
}
template <typename T>
void Pop(const engine::Ref<T>& component) {
    if (component) Pop(component->transform());
}

// Adds a CanvasGroup on first use, so buttons laid out without one can still be hidden by alpha. A
// null button gives null.
engine::CanvasGroup* GroupOf(engine::Button* button) {
    if (!button) return nullptr;
    if (auto* group = button->gameObject().GetComponent<engine::CanvasGroup>()) return group;
    return &button->gameObject().AddComponent<engine::CanvasGroup>();
}
// Active at group alpha 0: placed, not yet seen.
void ActivateHidden(engine::Button* button) {
    if (!button) return;
    button->gameObject().SetActive(true);
    GroupOf(button)->alpha = 0;
}

}  // namespace

// ---- collectible cell

void ResultUICollectibleSticker::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rayParticle", rayParticle);
    fields.Read("width", width);
}

// Scales the ray with the cell's own width when it has a RectTransform, else with the width read
// from the fields. Half of kFullRayWidth gives half of kFullRayScale; a width beyond kFullRayWidth
// is held at kFullRayScale, and a negative one at 0.
void ResultUICollectibleSticker::AutoScaleParticle() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) width = rect->rect().width;
    const float scale = std::clamp(width / kFullRayWidth * kFullRayScale, 0.0f, kFullRayScale);
    if (rayParticle) rayParticle->transform().SetLocalScale({scale, scale, scale});
}

// ---- life

void ResultUIController::ReadFields(engine::FieldReader& fields) {
    // The comma expression reads the path first and then tests it, so an absent or empty path
    // leaves the field as it was.
    const auto reward = [&](std::string_view key, std::shared_ptr<const RewardSO>& field) {
        if (std::string path; (fields.Read(key, path), !path.empty())) field = RewardSO::Load(path);
    };
    reward("rewardHint", rewardHint);
    reward("rewardCompass", rewardCompass);
    reward("rewardClock", rewardClock);
    fields.ReadRef("canvas", canvas);
    fields.ReadRef("screen", screen);
    fields.ReadRef("textCompleted", textCompleted);
    fields.ReadRef("textDailyChallengeCompleted", textDailyChallengeCompleted);
    fields.ReadRef("textBookTitle", textBookTitle);
    fields.ReadRef("textNewBookInfo", textNewBookInfo);
    fields.ReadRef("textBonusReward", textBonusReward);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("imageBookThumbnail", imageBookThumbnail);
    fields.ReadRef("iconThumb", iconThumb);
    fields.ReadRef("iconComplete", iconComplete);
    fields.ReadRef("buttonBonusReward", buttonBonusReward);
    fields.ReadRef("buttonNext", buttonNext);
    fields.ReadRef("buttonRate", buttonRate);
    fields.ReadRef("buttonMenu", buttonMenu);
    fields.ReadRef("buttonHardMode", buttonHardMode);
    fields.ReadRef("buttonDownload", buttonDownload);
    fields.ReadRef("rectBoard", rectBoard);
    fields.ReadRef("rectComingSoon", rectComingSoon);
    fields.ReadRef("rectComingSoonParent", rectComingSoonParent);
    fields.ReadRef("rectComingSoonOnlyParent", rectComingSoonOnlyParent);
    fields.ReadRef("rectComingSoonOnly", rectComingSoonOnly);
    fields.ReadRef("rectDownloadIconGroup", rectDownloadIconGroup);
    fields.ReadRef("rectDownloadSuccessGroup", rectDownloadSuccessGroup);
    fields.ReadRef("goHardModeUnlockedParent", goHardModeUnlockedParent);
    fields.ReadRef("goLabelHardModeUnlocked", goLabelHardModeUnlocked);
    fields.ReadRef("goLabelHardModeSuggestion", goLabelHardModeSuggestion);
    fields.ReadRef("goPremiumUnlockedParent", goPremiumUnlockedParent);
    fields.ReadRef("goLabelPremiumUnlocked", goLabelPremiumUnlocked);
    fields.ReadRef("goRewards", goRewards);
    fields.ReadRef("goRewardsLayout", goRewardsLayout);
    fields.ReadRef("particleConfetti", particleConfetti);
    fields.ReadRef("popperL", popperL);
    fields.ReadRef("popperR", popperR);
    fields.ReadRef("rewardGroup", rewardGroup);
    fields.ReadRef("iconRV", iconRV);
    fields.ReadRef("collectibleStickersLayout", collectibleStickersLayout);
    fields.ReadRef("collectibleStickerTemplate", collectibleStickerTemplate);
    fields.ReadRef("collectibleStickerText", collectibleStickerText);
    fields.ReadRefs("collectiblesMargin", collectiblesMargin);
}

void ResultUIController::OnCreated() {
    Sticker::ResultUIController::OnCreated();
    if (Sticker::ResultUIController::Instance() != this) return;
    const auto bind = [this](const engine::Ref<engine::Button>& button, void (ResultUIController::*handler)()) {
        // Listeners are registered with this as owner, which is what lets OnRemoved take them off
        // again by owner.
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(buttonHardMode, &ResultUIController::ButtonHardMode_OnClick);
    bind(buttonNext, &ResultUIController::ButtonNext_OnClick);
    bind(buttonMenu, &ResultUIController::ButtonMenu_OnClick);
    bind(buttonRate, &ResultUIController::ButtonRate_OnClick);
    bind(buttonBonusReward, &ResultUIController::ButtonBonusReward_OnClick);
    bind(buttonDownload, &ResultUIController::ButtonDownload_OnClick);
    DeactivateElements();
    collectibleList.clear();
}

// Show reads both flags after the win. Taken at that point instead, a first win would already have
// a score, pass for a replay and lose its stickers in HasCollectibleStickers.
void ResultUIController::OnStarted() {
    isDisableUnlockNextBookText = IsDisableUnlockNextBookText();
    // Before the win raises the level's score.
    const LevelMode* mode = SelectedMode();
    isReplay = mode && HasScore(*mode, SelectedLevel());
}

void ResultUIController::OnRemoved() {
    for (const auto* button : {&buttonHardMode, &buttonNext, &buttonMenu, &buttonRate, &buttonBonusReward, &buttonDownload})
        if (*button) (*button)->onClick.RemoveAll(this);
    // A download may still be waiting for its capture when the screen goes.
    if (ScreenCaptureController* capture = ScreenCaptureController::Instance()) capture->onCaptureCompleted.RemoveAll(this);
    TweenSequences::Clear(sequenceShow);
    TweenSequences::Clear(sequenceButtonReward);
    Sticker::ResultUIController::OnRemoved();
}

// ---- rules

bool ResultUIController::IsDisableUnlockNextBookText() {
    // True hides the next-book line in Show. Modes other than Normal do not get that line.
    if (!Selected(LevelMode::Normal)) return true;
    const std::int64_t n = SelectedLevel();
    if (SkippedAhead(n)) return true;
    const std::int64_t count = NormalLevelCount();
    // The next level is already open through an advertisement and still unplayed, so this win does
    // not newly open it. The n + 1 <= count test comes first so that the last level does not ask
    // about one beyond the chapter.
    if (n + 1 <= count && UnlockedViaRV(n + 1) && !HasScore(LevelMode::Normal, n + 1)) return true;
    // A level scored before has already opened its successor. With 100 levels, a replay of level 5
    // gives true; a replay of level 100 gives false, so the line remains and can carry the closing
    // text.
    return HasScore(LevelMode::Normal, n) && n < count;
}

bool ResultUIController::HasCollectibleStickers() const {
    const GameController* gc = GameController::Instance();
    return gc && gc->Metadata && !gc->Metadata->collectibles.empty() && !isReplay;
}

bool ResultUIController::CanShowButtonViewHardMode() {
    const GameController* gc = GameController::Instance();
    return Selected(LevelMode::Normal) && gc &&
           (gc->IsLastLevel(LevelMode::Normal) || gc->IsAllLevelComplete(LevelMode::Normal));
}

bool ResultUIController::CanShowButtonNext() const {
    if (!Selected(LevelMode::Normal)) return false;
    // A win that jumped ahead of an unplayed level, or one with no new level, is not offered the
    // next button.
    if (SkippedAhead(SelectedLevel()) || !IsNewLevelAvailable) return false;
    const AppController* app = AppController::Instance();
    // The app always redirects to the menu, so this stays false.
    return app && !app->ForceRedirectToMenu();
}

bool ResultUIController::CanShowLabelHardModeUnlocked() {
    const GameController* gc = GameController::Instance();
    return Selected(LevelMode::Normal) && SelectedLevel() == kHardModeLabelLevel && gc && gc->IsFirstTimePlayLevel;
}

bool ResultUIController::CanShowLabelPremiumUnlocked() {
    const GameController* gc = GameController::Instance();
    return Selected(LevelMode::Normal) && SelectedLevel() == kPremiumLabelLevel && gc && gc->IsFirstTimePlayLevel;
}

// ---- filling

void ResultUIController::SetBookTitle(const std::string& newTitle) {
    if (textBookTitle) textBookTitle->text = newTitle;
}

void ResultUIController::SetBookThumbnail(const engine::SpritePtr& newThumbnail) {
    if (!imageBookThumbnail) return;
    imageBookThumbnail->sprite = newThumbnail;
    imageBookThumbnail->SetNativeSize();
}

// Call before Show, which reads both flags. isShowRewards opens the reward panel and is cleared at
// the end of Show; hasRewards stays set and makes the bonus button double this reward instead of
// drawing a new one.
void ResultUIController::SetReward(std::shared_ptr<const RewardSO> newReward) {
    if (rewardGroup) rewardGroup->SetupReward(newReward);
    reward = std::move(newReward);
    hasRewards = true;
    isShowRewards = true;
}

void ResultUIController::ChangeTextCompletedToDaily() {
    SetActive(textCompleted, false);
    SetActive(textDailyChallengeCompleted, true);
}

// Sets the blank state for both OnCreated and Show. The download button is hidden here without
// touching its interactable flag, as ShowButton, which restores that flag, is not used for it.
void ResultUIController::DeactivateElements() {
    for (engine::Button* button : {buttonNext.Get(), buttonRate.Get(), buttonMenu.Get(), buttonBonusReward.Get()})
        if (button) button->SetInteractable(false);
    for (engine::Button* button :
         {buttonBonusReward.Get(), buttonNext.Get(), buttonRate.Get(), buttonMenu.Get(), buttonDownload.Get()})
        if (button) button->gameObject().SetActive(false);
    SetActive(imageOverlay, false);
    SetActive(rectBoard, false);
    SetActive(rectComingSoon, false);
    SetActive(rectComingSoonParent, false);
    SetActive(rectComingSoonOnlyParent, false);
    if (particleConfetti) particleConfetti->gameObject().SetActive(false);
    SetActive(iconThumb, false);
    SetActive(iconComplete, false);
    SetActive(collectibleStickersLayout, false);
    SetActive(collectibleStickerTemplate, false);
    SetActive(collectibleStickerText, false);
    SetParentActive(collectibleStickerText, false);
    SetActive(goLabelHardModeUnlocked, false);
    SetActive(goLabelHardModeSuggestion, false);
    SetActive(goHardModeUnlockedParent, false);
    SetActive(goLabelPremiumUnlocked, false);
    SetActive(goPremiumUnlockedParent, false);
    SetActive(goRewards, false);
    if (collectibleStickersLayout) {
        engine::Transform& layout = collectibleStickersLayout->transform();
        // Counting down keeps the remaining indices right if a destroyed child leaves the list at
        // once.
        for (int i = layout.childCount() - 1; i >= 0; --i) engine::Destroy(layout.GetChild(i).gameObject());
    }
    for (const auto& margin : collectiblesMargin) SetActive(margin, false);
}

// ---- the reveal

void ResultUIController::Show(std::function<void()> onComplete) {
    // A repeated call returns before the ad and the win event, so one win is reported once; the
    // second onComplete is dropped.
    if (isShowing_) return;
    const GameController* gc = GameController::Instance();
    const LevelMode* mode = gc && gc->CurrentLevelMode ? gc->CurrentLevelMode : SelectedMode();
    if (gc && mode) UserData::ResetLevelTime(*mode, gc->ProgressKeyLevel());
    TiravoSDK::TQSDKManager::Instance().ShowInters(nullptr, "");
    if (gc) {
        const auto [level, text] = gc->AnalyticsLevel();
        TiravoSDK::DataAnalytics::Instance().GameWin(level, text);
    }

    isShowing_ = true;
    SetActive(screen, true);
    SetActive(textNewBookInfo, !isDisableUnlockNextBookText);
    SetActive(popperL, true);
    SetActive(popperR, true);
    DeactivateElements();
    collectibleList.clear();
    if (textNewBookInfo) textNewBookInfo->text = Text(IsNewLevelAvailable ? "ResultThiTitle" : "ThanksPlaying");
    // Hard opens rectComingSoonOnlyParent, Normal and Collection open rectComingSoonParent, and
    // other modes get neither. These are just the parents; ChooseNavigation brings in their
    // content at its time in the sequence.
    if (!Selected(LevelMode::Daily) && !IsNewLevelAvailable) {
        if (Selected(LevelMode::Hard)) SetActive(rectComingSoonOnlyParent, true);
        else if (Selected(LevelMode::Normal) || Selected(LevelMode::Collection)) SetActive(rectComingSoonParent, true);
    }
    const GeneralManager* general = GeneralManager::Instance();
    const bool downloads = !general || general->ShowDownLoadPic();
    if (buttonDownload) {
        buttonDownload->gameObject().SetActive(downloads);
        buttonDownload->transform().SetLocalScale({0, 0, 0});
    }
    const bool collectibles = HasCollectibleStickers();
    SetParentActive(collectibleStickerText, collectibles);
    SetActive(collectibleStickersLayout, collectibles);
    if (hasRewards && textBonusReward) textBonusReward->text = Text("Double");
    SetActive(goRewards, isShowRewards);
    SetActive(goRewardsLayout, isShowRewards);

    if (collectibles) {
        for (const auto& margin : collectiblesMargin) SetActive(margin, true);
        for (const std::string& name : gc->Metadata->collectibles) {
            if (!collectibleStickerTemplate || !collectibleStickersLayout) break;
            engine::GameObject& cell = engine::Instantiate(*collectibleStickerTemplate, &collectibleStickersLayout->transform());
            collectibleList.emplace_back(&cell);
            // The first Image found, inactive ones included, takes the sticker's sprite; the break
            // leaves the other images of the cell as the template has them.
            for (engine::Image* image : cell.GetComponentsInChildren<engine::Image>(true)) {
                image->sprite = engine::Sprite::Load(name);
                break;
            }
            cell.SetActive(true);
            // Each sticker waits hidden for its turn.
            if (cell.transform().childCount() > 0) cell.transform().GetChild(0).gameObject().SetActive(false);
        }
        // All cells exist now, so the layout is settled at once and their widths are ready when
        // AutoScaleParticle reads them.
        engine::LayoutUtility::ForceRebuildLayoutImmediate(*collectibleStickersLayout);
    }

    // Must precede ChooseNavigation, which adds its steps to sequenceShow directly.
    engine::Sequence& seq = TweenSequences::Initialize(sequenceShow);
    engine::Sequence& nudge = TweenSequences::Loop(sequenceButtonReward);
    if (iconRV) {
        nudge.Append(engine::DOPunchRotation(iconRV->transform(), {0, 0, kNudgeDegrees}, kNudgeSeconds, 10, 1));
        nudge.AppendInterval(kNudgeRestSeconds);
    }

    const AppController* app = AppController::Instance();
    const bool boardHidden = app && app->HideResultUIBoard();
    // Later times are offsets from t0, so hiding the board moves the rest of the reveal by one
    // change of start.
    const float t0 = boardHidden ? kConfettiAtWithoutBoard : kConfettiAt;
    engine::Ref<ResultUIController> self(this);
    const auto at = [&seq, self](float time, std::function<void(ResultUIController&)> step) {
        // The step runs through the Ref, so it is skipped once the screen has been destroyed.
        seq.InsertCallback(time, [self, step = std::move(step)] {
            if (self) step(*self);
        });
    };
    if (!boardHidden) at(kBoardAt, [](ResultUIController& s) { Pop(s.rectBoard); });
    at(t0, [](ResultUIController& s) { s.ShowConfetti(); });
    at(t0 + kThumbAfter, [](ResultUIController& s) { Pop(s.iconThumb); });
    at(t0 + kCompleteAfter, [](ResultUIController& s) { Pop(s.iconComplete); });
    if (downloads) at(t0 + kDownloadAfter, [](ResultUIController& s) { Pop(s.buttonDownload); });
    // t is the time from which ChooseNavigation may place its buttons; stickers push it back.
    float t = t0 + kCaptionAfter;
    if (collectibles) {
        const int count = static_cast<int>(collectibleList.size());
        at(t0 + kCaptionAfter, [count](ResultUIController& s) { s.ShowCollectibleCaption(count); });
        // Stickers appear one after another. With three of them they start at t0 +
        // kFirstCollectibleAfter plus 0, 1 and 2 times kCollectibleStep, and t becomes t0 +
        // kFirstCollectibleAfter + 3 * kCollectibleStep + kStep, which leaves the last one time to
        // scale in.
        for (int k = 0; k < count; ++k) {
            at(t0 + kFirstCollectibleAfter + kCollectibleStep * static_cast<float>(k), [k](ResultUIController& s) {
                if (static_cast<std::size_t>(k) >= s.collectibleList.size() || !s.collectibleList[k]) return;
                engine::GameObject& cell = *s.collectibleList[k];
                // Scales the child that was hidden when the cell was made, not the cell itself, so
                // the layout keeps its spacing.
                if (cell.transform().childCount() > 0)
                    TweenPresets::ScaleIn(cell.transform().GetChild(0), kStep, 0);
                if (auto* sticker = cell.GetComponent<ResultUICollectibleSticker>()) sticker->AutoScaleParticle();
            });
        }
        t = t0 + kFirstCollectibleAfter + kCollectibleStep * static_cast<float>(count) + kStep;
    }
    ChooseNavigation(t);
    // Adds kStep after the last inserted callback, so completion does not coincide with the start
    // of the last button.
    seq.AppendInterval(kStep);
    seq.OnComplete([self, onComplete] {
        if (self) self->HideConfetti();
        if (onComplete) onComplete();
    });

    if (imageOverlay) {
        // The overlay's present alpha is read before the fade begins to change it, and serves as
        // the value to fade up to.
        const float alpha = imageOverlay->color.a;
        imageOverlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*imageOverlay, alpha, kOverlaySeconds).SetEase(engine::Ease::InQuint);
    }
    isShowRewards = false;
}

// Chooses which buttons end the reveal and schedules them from time t. With a new level available
// the order is hard-mode label, bonus button, then next or menu; otherwise it is coming-soon
// content, bonus button, then hard mode or menu. The bonus button and the one after it are kStep
// apart in both cases.
void ResultUIController::ChooseNavigation(float t) {
    engine::Sequence& seq = sequenceShow;
    engine::Ref<ResultUIController> self(this);
    const auto at = [&seq, self](float time, std::function<void(ResultUIController&)> step) {
        seq.InsertCallback(time, [self, step = std::move(step)] {
            if (self) step(*self);
        });
    };
    const bool normal = Selected(LevelMode::Normal);
    if (IsNewLevelAvailable) {
        DisableAllNavigationButtons();
        const bool next = CanShowButtonNext();
        ActivateHidden(CanShowButtonViewHardMode() ? buttonHardMode.Get() : next ? buttonNext.Get() : buttonMenu.Get());
        if (CanShowLabelHardModeUnlocked()) {
            SetActive(goHardModeUnlockedParent, true);
            at(t, [](ResultUIController& s) {
                if (s.goLabelHardModeUnlocked) TweenSequences::ElasticIn(s.goLabelHardModeUnlocked->transform(), kPopSeconds, 0);
            });
            // The label takes a slot of its own: with it the bonus button comes at t + kStep and
            // the navigation button at t + 2 * kStep, without it at t and t + kStep.
            t += kStep;
        }
        at(t, [](ResultUIController& s) { s.ShowButton(s.buttonBonusReward.Get()); });
        at(t + kStep, [next](ResultUIController& s) { s.ShowButton(next ? s.buttonNext.Get() : s.buttonMenu.Get()); });
        return;
    }
    DisableAllNavigationButtons();
    // Daily, Premium and Vip have no coming-soon content, so their bonus button starts two steps
    // earlier.
    if (!Selected(LevelMode::Daily) && !Selected(LevelMode::Premium) && !Selected(LevelMode::Vip)) {
        const bool hard = Selected(LevelMode::Hard);
        at(t, [hard, normal](ResultUIController& s) {
            if (hard) {
                SetActive(s.rectComingSoonOnly, true);
            } else if (normal || Selected(LevelMode::Collection)) {
                if (!s.rectComingSoon) return;
                engine::Ref<ResultUIController> again(&s);
                // The suggestion label starts when the first scale-in ends, which is why t
                // advances by two steps below, one for each.
                TweenPresets::ScaleIn(s.rectComingSoon->transform(), kStep, 0).OnComplete([again] {
                    if (again && again->goLabelHardModeSuggestion)
                        TweenPresets::ScaleIn(again->goLabelHardModeSuggestion->transform(), kStep, 0);
                });
            }
        });
        t += 2 * kStep;
    }
    at(t, [](ResultUIController& s) { s.ShowButton(s.buttonBonusReward.Get()); });
    engine::Button* way = CanShowButtonViewHardMode() ? buttonHardMode.Get() : buttonMenu.Get();
    ActivateHidden(way);
    // Chosen once here and carried in a Ref, so the later step shows the same button, or none if
    // it was destroyed.
    engine::Ref<engine::Button> wayRef(way);
    at(t + kStep, [wayRef](ResultUIController& s) { s.ShowButton(wayRef.Get()); });
}

void ResultUIController::ShowConfetti() {
    if (SoundController* sound = SoundController::Instance()) sound->PlayResultConfettiSFX();
    if (particleConfetti) {
        engine::Transform& t = particleConfetti->transform();
        particleConfetti->gameObject().SetActive(true);
        t.SetLocalScale({2, 2, 2});
        engine::DOScale(t, 1, kConfettiInSeconds).SetEase(engine::Ease::OutQuint).SetUpdate(true);
    }
    // Show turned both poppers on; in landscape they go off again here.
    const bool portrait = !ScreenOrientationController::IsLandscape();
    SetActive(popperL, portrait);
    SetActive(popperR, portrait);
    onConfettiShown.Invoke();
}

void ResultUIController::ShowCollectibleCaption(int count) {
    if (!collectibleStickerText) return;
    engine::Transform& caption = collectibleStickerText->transform();
    caption.gameObject().SetActive(true);
    engine::Vector3 p = caption.localPosition();
    // Slides along x from kCaptionFromX to 0; y and z stay where the scene put them.
    caption.SetLocalPosition({kCaptionFromX, p.y, p.z});
    engine::DOLocalMove(caption, {0, p.y, p.z}, kStep).SetUpdate(true);
    if (auto* label = caption.gameObject().GetComponentInChildren<engine::Text>(true)) {
        std::string text = Text(count == 1 ? "ResultBottom" : "ResultBottomCount");
        // For four stickers the three characters of {0} are replaced by the number text of 4. A
        // translation without the placeholder is used as it is.
        if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, engine::NumberText::FromInt(count));
        label->text = text;
    }
}

// The bonus button is not in this list, so it stays in view when ShowButton brings up the
// navigation button after it.
void ResultUIController::DisableAllNavigationButtons() {
    for (engine::Button* button : {buttonNext.Get(), buttonRate.Get(), buttonMenu.Get(), buttonHardMode.Get()}) {
        if (!button) continue;
        button->gameObject().SetActive(false);
        GroupOf(button)->alpha = 0;
    }
}

// Shows one navigation button at a time: the others are hidden first, and that happens for a null
// button too. Presses are accepted once the scale-in has ended.
void ResultUIController::ShowButton(engine::Button* button) {
    DisableAllNavigationButtons();
    if (!button) return;
    button->gameObject().SetActive(true);
    GroupOf(button)->alpha = 1;
    engine::Ref<engine::Button> ref(button);
    TweenPresets::ScaleIn(button->transform(), kButtonInSeconds, 0).OnComplete([ref] {
        if (ref) ref->SetInteractable(true);
    });
}

// ---- confetti

void ResultUIController::HideConfetti() { StartRoutine(HideConfettiRoutine()); }

engine::Routine ResultUIController::HideConfettiRoutine() {
    co_await engine::WaitForSeconds{kConfettiStaySeconds, true};
    if (!particleConfetti) co_return;
    engine::Ref<engine::ParticleSystem> confetti = particleConfetti;
    engine::DOScale(confetti->transform(), kConfettiOutScale, kStep).SetUpdate(true).OnComplete([confetti] {
        if (confetti) confetti->gameObject().SetActive(false);
    });
}

// ---- buttons

void ResultUIController::ButtonBonusReward_OnClick() {
    AppController* app = AppController::Instance();
    const LevelMode* mode = SelectedMode();
    if (!app || !mode) return;
    // Drawn before the ad is shown; the result matters just when SetReward gave no reward.
    const PowerupType drawn = FreePrizeController::DrawPrize(TiravoFramework::Utility::Random::GetRandomDouble());
    std::string mission = mode->MissionName;
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(mission.begin(), mission.end(), mission.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string placement;
    // A MissionName of "Daily" would give "daily_mode_multiplier" with a set reward and
    // "daily_mode_bonus_reward" without one. Normal uses the fixed word "normal" in the second
    // form, whatever its MissionName.
    if (hasRewards) {
        placement = mission + "_mode_multiplier";
    } else {
        reward = drawn == PowerupType::Clock ? rewardClock : drawn == PowerupType::Compass ? rewardCompass : rewardHint;
        placement = (mode == &LevelMode::Normal ? std::string("normal") : mission) + "_mode_bonus_reward";
    }
    engine::Ref<ResultUIController> self(this);
    app->ShowRewardedAd(placement, [self, placement] {
        // The grant needs the screen; the accumulated rewards are returned either way.
        if (self) {
            ResultUIController& s = *self;
            SetActive(s.buttonBonusReward, false);
            DataUpLoading& flow = DataUpLoading::GetInstance();
            flow.SetEvent(DataUpLoading::ConsumeOutputSource::gameover, DataUpLoading::ConsumeOutputAction::video_get,
                          DataUpLoading::ConsumeOutputEventType::output);
            if (s.reward) s.reward->Claim();
            // A set reward is claimed here once more and the group switches to the doubled amount;
            // a drawn one opens the popup, which can offer a further multiplier.
            if (s.hasRewards) {
                flow.ClearEvent();
                if (s.rewardGroup) s.rewardGroup->SetDoubleAmount(true);
            } else if (s.reward) {
                s.OpenRewardPopup(placement);
            }
        }
        return UserData::GetAccumulatedRewards(placement);
    });
}

// Reached after the claim in ButtonBonusReward_OnClick, so a missing popup costs the display, not
// the reward.
void ResultUIController::OpenRewardPopup(const std::string& placement) {
    RewardPopupController* popup = RewardPopupController::Instance();
    if (!popup || !reward) return;
    popup->ShowWithAskMultiplier(placement, RewardPopupController::kDefaultMultiplier,
                                 ResultRewardPopupController::Instance(), nullptr, nullptr, {reward});
}

void ResultUIController::ButtonDownload_OnClick() {
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<ResultUIController> self(this);
    app->ShowRewardedAd(kDownloadPlacement, [self] {
        if (self && self->buttonDownload) {
            ResultUIController& s = *self;
            // The press is used up: ShowSavedLabel later scales the button back in but leaves it
            // non-interactable.
            s.buttonDownload->SetInteractable(false);
            engine::Ref<engine::RectTransform> icons = s.rectDownloadIconGroup;
            engine::DOScale(s.buttonDownload->transform(), 0, kDownloadOutSeconds)
                .SetEase(engine::Ease::OutBack)
                .SetUpdate(true)
                .OnComplete([icons] { SetActive(icons, false); });
            // Without the capture (a scene that lacks it) the button stays down.
            if (ScreenCaptureController* capture = ScreenCaptureController::Instance()) {
                // Subscribed before Capture, so a result reported during the call is heard too.
                // The screen is the owner, matching the RemoveAll(this) calls.
                capture->onCaptureCompleted.Add([self](bool success) {
                    if (self) self->OnCaptureCompleted(success);
                }, &s);
                capture->Capture(Selected(LevelMode::Daily));
            }
        }
        return UserData::GetAccumulatedRewards(kDownloadPlacement);
    });
}

void ResultUIController::OnCaptureCompleted(bool success) {
    // One result per subscription: left in place, it would add up with the next one.
    if (ScreenCaptureController* capture = ScreenCaptureController::Instance()) capture->onCaptureCompleted.RemoveAll(this);
    if (rectDownloadSuccessGroup)
        if (auto* label = rectDownloadSuccessGroup->gameObject().GetComponentInChildren<engine::Text>(true))
            label->text = Text(success ? "InGameUISaveGallery" : "SaveFail");
    StartRoutine(ShowSavedLabel());
}

engine::Routine ResultUIController::ShowSavedLabel() {
    co_await engine::WaitForSeconds{kSavedLabelDelay};
    SetActive(rectDownloadSuccessGroup, true);
    if (buttonDownload) {
        buttonDownload->transform().SetLocalScale({0, 0, 0});
        engine::DOScale(buttonDownload->transform(), 1, kDownloadOutSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

void ResultUIController::ButtonNext_OnClick() {
    // The fade and the event run side by side: listeners are told at once, not when the overlay
    // has gone.
    if (imageOverlay) {
        engine::Ref<engine::Image> overlay = imageOverlay;
        TweenPresets::FadeOut(*imageOverlay, kOverlaySeconds).SetEase(engine::Ease::InQuint).OnComplete([overlay] {
            if (overlay) overlay->gameObject().SetActive(false);
        });
    }
    onButtonNextClicked.Invoke();
}

void ResultUIController::ButtonMenu_OnClick() {
    LoadingController* loading = LoadingController::Instance();
    if (!loading) return;
    // Progress is saved from the callback handed to the transition. Without a LoadingController
    // the press does nothing.
    loading->SceneTransition("Game", "Menu", true, [] {
        if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->SaveProgress();
    });
}

void ResultUIController::ButtonHardMode_OnClick() {
    // Set before the transition begins, so the request is in place when the menu loads.
    AppController::SetIsRequestHardModePage(true);
    ButtonMenu_OnClick();
}

}  // namespace Sticker::UI
