// The level's power-ups: the hint (the first tray sticker's slot glows and the camera flies
// there, through its nested book when it is closed), the compass (15 s of a pointer, counted in
// the frame loop) and the clock (more time on the countdown).
#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/LevelScreens.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "engine/Log.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"
#include "play/items/StickerSlot.h"
#include "play/ui/StickerUI.h"

namespace Sticker {

namespace {

// Seconds for each step of the reverse hint's pulse, and the overshoot handed to its Back eases.
constexpr float kPulseStep = 0.5f, kPulseOvershoot = 2;

// A slot without an owning book counts as not nested, so a true answer also means that BookParent
// is not null.
bool InNestedBook(const Items::StickerSlot& slot) {
    const Items::Book* owner = slot.BookParent();
    return owner && !owner->bookData.isMainBook;
}

}  // namespace

void GameController::BindPowerups() {
    InGameUIController* hud = InGameUIController::Instance();
    if (!hud) return;
    // Each handler is registered under this object as its key, which is how UnbindPowerups finds
    // it. The lambdas hold a raw pointer, so they must be unbound before the controller goes away.
    hud->onPowerupCompassClicked.Add([this] { PowerupCompass(true, false); }, this);
    hud->onPowerupHintClicked.Add([this] { PowerupHint(true); }, this);
    hud->onPowerupClockClicked.Add([this] { PowerupClock(false); }, this);
}

void GameController::UnbindPowerups() {
    // Done before the HUD check, so the pulse stops even if the HUD has already gone.
    TweenSequences::Clear(sequenceReversePowerupHint);
    InGameUIController* hud = InGameUIController::Instance();
    if (!hud) return;
    hud->onPowerupCompassClicked.RemoveAll(this);
    hud->onPowerupHintClicked.RemoveAll(this);
    hud->onPowerupClockClicked.RemoveAll(this);
}

void GameController::SpendPowerup(PowerupType type) {
    DataUpLoading& flow = DataUpLoading::GetInstance();
    // The event's source is set before the balance drops by one and cleared right after, so it
    // covers this single change.
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::game_panel, DataUpLoading::ConsumeOutputAction::cost,
                  DataUpLoading::ConsumeOutputEventType::cost);
    UserData::AddPowerup(type, -1);
    flow.ClearEvent();
}

// ---- hint

void GameController::PowerupHint(bool decrementStack) {
    // A second tap during a running hint returns before anything is spent.
    if (isPowerupHintActive) return;
    // The first tray cell still waiting for its sticker; with none the hint has nothing to show
    // and is refused in both mechanics.
    Items::StickerSlot* slot = nullptr;
    // The search stops at the first unfilled cell even if that cell has no slot; the hint is then
    // refused instead of trying the next cell.
    for (const auto& cell : stickerUIList)
        if (cell && !cell->IsFilled) {
            slot = GetRelatedStickerSlot(*cell);
            break;
        }
    if (!slot) return;

    handleTouchDisableCounter = kPowerupTapBlock;
    // Spent only once a slot is known, so a refused hint costs nothing.
    if (decrementStack) SpendPowerup(PowerupType::Hint);
    targetPowerupHint = slot;
    isPowerupHintActive = true;

    CameraController* camera = CameraController::Instance();
    // Three cases follow: a main-book slot gets glow and camera at once, a slot in an open nested
    // book gets the glow without a camera move, and a slot in a closed one needs its book opened
    // first.
    if (!InNestedBook(*slot)) {
        PlayHintSparkParticle(*slot, false);
        slot->ActivateHighlighter();
        if (camera) camera->MoveCameraToTarget(slot->transform().position(), kHintCameraSeconds, engine::Ease::OutQuint, {}, true);
        return;
    }
    if (slot->gameObject().activeInHierarchy()) {
        PlayHintSparkParticle(*slot, true);
        slot->ActivateHighlighter();
        return;
    }
    // In a closed nested book: to its trigger, open it, and only then the glow.
    Items::StickerSlot* trigger = slot->BookParent()->StickerTrigger();
    if (!trigger) return;
    // Touches would disturb the camera flight and the opening, so both inputs stay off until the
    // callback given to OpenNestedBook turns them on again.
    isTouchStickerInputEnabled = false;
    isStickerUIInputEnabled = false;
    targetPowerupHintReference = trigger;
    engine::Ref<GameController> self(this);
    engine::Ref<Items::StickerSlot> target(slot);
    const int triggerIndex = trigger->StickerIndex();
    auto open = [self, target, triggerIndex] {
        if (!self) return;
        // Under a window that holds play the book stays shut: input waits for the next unpause.
        self->OpenNestedBook(triggerIndex, [self, target] {
            if (!self) return;
            self->targetPowerupHintReference.Reset();
            // The hint may have been stopped or replaced while the book was opening; only the one
            // that started this opening may light its slot.
            if (target && self->isPowerupHintActive && self->targetPowerupHint == target) {
                target->ActivateHighlighter();
                self->PlayHintSparkParticle(*target, true);
            }
            self->isStickerUIInputEnabled = true;
            self->isTouchStickerInputEnabled = true;
        });
    };
    // Without a camera controller there is no flight to wait for, so the book is opened directly.
    if (camera) camera->MoveCameraToTarget(trigger->transform().position(), kHintCameraSeconds, engine::Ease::OutQuint, open, true);
    else open();
}

void GameController::PlayHintSparkParticle(Items::StickerSlot& slot, bool isNested) {
    const bool peel = CurrentGameMechanicMode == GameMechanicMode::Reverse;
    engine::ParticleSystem* sparks = peel ? particleHintSparksShape.Get() : particleHintSparks.Get();
    if (peel) {
        const int index = slot.StickerIndex();
        if (book && index >= 0 && static_cast<std::size_t>(index) < book->stickerSets.size())
            if (sparks) sparks->shapeSprite = book->stickerSets[static_cast<std::size_t>(index)].color;
        // Comes before the check for a particle system, so the piece pulses even when no sparks
        // are set up.
        PlayHintReverseAnimation(slot);
    }
    if (!sparks) return;
    Items::Book* nested = isNested ? slot.BookParent() : nullptr;
    // Inside a nested book the sparks become the book's child and move with it; otherwise they
    // hang under this controller.
    sparks->transform().SetParent(nested ? &nested->transform() : &transform(), true);
    sparks->gameObject().SetActive(true);
    // Stop, clear and play again, so a hint on a new slot does not carry over particles from the
    // previous one.
    sparks->Stop(true, true);
    sparks->Clear();
    sparks->Play();
    engine::Vector3 at = slot.transform().position();
    // One unit less in z than the slot, and one sorting step higher below, keeps the sparks in
    // front of it.
    at.z -= 1;
    sparks->transform().SetPosition(at);
    sparks->sortingLayerName = isNested ? SortingLayerNestedBook : SortingLayerDefault;
    sparks->sortingOrder = slot.GetSortingOrder() + 1;
}

void GameController::PlayHintReverseAnimation(Items::StickerSlot& slot) {
    Items::StickerPiece* piece = slot.GetStickerPiece();
    if (!piece) return;
    engine::Ref<Items::StickerPiece> target(piece);
    // The loop holds callbacks, each starting its own half-second tween: to 0.9 at 0 s, to 1.1 at
    // 0.5 s and back to 1 at 1 s. Each callback checks the piece first, because it may be gone by
    // then.
    engine::Sequence& pulse = TweenSequences::Loop(sequenceReversePowerupHint);
    auto scaleTo = [target](float to, engine::Ease ease) {
        return [target, to, ease] {
            if (target) engine::DOScale(target->transform(), to, kPulseStep).SetEase(ease, kPulseOvershoot);
        };
    };
    pulse.InsertCallback(0, scaleTo(0.9f, engine::Ease::InBack));
    pulse.InsertCallback(kPulseStep, scaleTo(1.1f, engine::Ease::OutBack));
    pulse.InsertCallback(2 * kPulseStep, scaleTo(1, engine::Ease::InBack));
}

void GameController::StopHint() {
    // Each mechanic stops only its own sparks; the pulse exists just in Reverse.
    if (CurrentGameMechanicMode == GameMechanicMode::Reverse) {
        if (particleHintSparksShape) particleHintSparksShape->Stop(true, false);
        TweenSequences::Clear(sequenceReversePowerupHint);
    } else if (particleHintSparks) {
        particleHintSparks->Stop(true, false);
    }
    if (targetPowerupHint) targetPowerupHint->DisableHighlighter();
    targetPowerupHint.Reset();
    // The book-opening callback in PowerupHint reads this flag, so a hint stopped during the
    // opening does not light up afterwards.
    isPowerupHintActive = false;
}

// ---- compass and clock

void GameController::PowerupCompass(bool decrementStack, bool byAudioAds) {
    // Reached in two ways: from the button, which spends one from the stock, or after a rewarded
    // ad, which spends nothing and sets the ad flag. A call during a running compass neither
    // spends nor restarts the timer.
    if (isPowerupCompassActive) return;
    handleTouchDisableCounter = kPowerupTapBlock;
    if (decrementStack) SpendPowerup(PowerupType::Compass);
    targetPowerupCompass.Reset();
    targetPowerupCompassReference.Reset();
    isPowerupCompassUsingAudioAds = byAudioAds;
    isPowerupCompassActive = true;
    powerupCompassTimer = PowerupCompassDuration;
}

void GameController::PowerupClock(bool) {
    // The button passes false, yet a clock is always spent.
    SpendPowerup(PowerupType::Clock);
    engine::Log::Info(kClockLog);
    if (!Events::ADDGAMETIME().Empty()) Events::ADDGAMETIME().Invoke(Tuning::GetInstance().ClockAddTime);
}

void GameController::TryPowerupOnAdsListened(PowerupType powerupType, std::function<void(bool)> onRequestCompleted) {
    // This return does not call onRequestCompleted, so a caller must not wait for an answer when
    // the type is not Compass or time is still left.
    if (powerupType != PowerupType::Compass || powerupCompassTimer > 0) return;
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<GameController> self(this);
    app->ListenRewardedAd(
        Kvt::AudiomobPlacement::PowerupCompass,
        [self, onRequestCompleted] {
            // If the level has gone while the ad played, neither the callback nor the compass
            // runs.
            if (!self) return;
            if (onRequestCompleted) onRequestCompleted(true);
            // The caller hears of the success first; then the compass starts without touching the
            // stock.
            self->PowerupCompass(false, true);
        },
        [self, onRequestCompleted] {
            if (self && onRequestCompleted) onRequestCompleted(false);
        });
}

// ---- the next step

void GameController::OnPowerupNextStep(int stickerIndex) {
    // Called for each filled slot. The hint ends when its own sticker is placed; other placements
    // leave it running.
    if (isPowerupHintActive && targetPowerupHint && targetPowerupHint->StickerIndex() == stickerIndex) StopHint();
    if (!isPowerupCompassActive) return;
    // For a target in a closed book the compass has two stages. With target 7 behind trigger 3,
    // filling 3 drops the reference and points at 7; filling 7 later clears the target. The
    // compass itself stays active throughout.
    if (targetPowerupCompassReference && targetPowerupCompassReference->StickerIndex() == stickerIndex) {
        // The player opened the book: on to the real slot.
        targetPowerupCompassReference.Reset();
        if (targetPowerupCompass && frameHooks.compassFollowSticker) frameHooks.compassFollowSticker(*targetPowerupCompass);
    } else if (targetPowerupCompass && targetPowerupCompass->StickerIndex() == stickerIndex) {
        targetPowerupCompass.Reset();
    }
}

}  // namespace Sticker
