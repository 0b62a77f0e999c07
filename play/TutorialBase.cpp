/*
 * Decides whether a lesson plays, records that it was done, and gives tap lessons their hand,
 * label and overlay. StartTutorial and CompleteTutorial keep the rules and the stored state, and
 * call the derived PlayTutorial and StopTutorial for the visible part. For tap lessons, the
 * animation mixes one sequence with tweens that run outside it, so hiding has to end both kinds.
 * The isHideHand flag then keeps AnimateOverlay from starting again for as long as it is set.
 */
#include "play/TutorialBase.h"

#include <limits>

#include "app/LevelScreens.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Canvas.h"
#include "foundation/helpers/TweenSequences.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/SecurePrefs.h"
#include "play/GameController.h"

namespace Sticker {

// ---- TutorialBase

void TutorialBase::ReadFields(engine::FieldReader& fields) {
    fields.Read("useTutorial", useTutorial);
    fields.Read("isRepeatable", isRepeatable);
    fields.Read("iconHandLoopDuration", iconHandLoopDuration);
    fields.Read("minIconHandScale", minIconHandScale);
    fields.Read("maxIconHandScale", maxIconHandScale);
    fields.ReadRef("handContainer", handContainer);
    fields.ReadRef("iconHand", iconHand);
}

// The keys are held as plain pointers, not copies, so the strings given to the constructor must
// outlive the lesson; string literals do.
bool TutorialBase::IsCompleted() const { return Vemo::SecurePrefs::GetBool(completedKey_); }
void TutorialBase::SetIsCompleted(bool value) { Vemo::SecurePrefs::SetBool(completedKey_, value); }
int TutorialBase::CompletedAt() const { return Vemo::SecurePrefs::GetInt(completedAtKey_); }
void TutorialBase::SetCompletedAt(int level) { Vemo::SecurePrefs::SetInt(completedAtKey_, level); }

// The exact opposite of WillPlay: a lesson not in use counts as skipped, and a repeatable one does
// not, even when it was completed before.
bool TutorialBase::IsSkipTutorial() const {
    if (!useTutorial) return true;
    if (isRepeatable) return false;
    return IsCompleted();
}

// Listeners of onStart are told after PlayTutorial has been called. onSkip is for a lesson that is
// already done; one not in use raises neither event.
void TutorialBase::StartTutorial() {
    if (!useTutorial) return;
    if (isRepeatable || !IsCompleted()) {
        PlayTutorial();
        onStart.Invoke();
    } else {
        onSkip.Invoke();
    }
}

// Can be called by every event that fits: once the flag is stored, a lesson that is not repeatable
// returns here, so it is not stopped or announced twice. It does not ask whether the lesson was
// started.
void TutorialBase::CompleteTutorial() {
    if (!useTutorial || (!isRepeatable && IsCompleted())) return;
    // Stored before StopTutorial and onComplete, so code run by either already finds the lesson
    // completed.
    SetIsCompleted(true);
    // The selected level comes from the settings: it is stored only when it fits.
    const std::int64_t level = Kvt::Level::GetSelected("main");
    // A level of 3000000000 is above the 32-bit limit of 2147483647, so 0 is stored instead of a
    // cut-off number.
    const bool fits = level >= std::numeric_limits<std::int32_t>::min() && level <= std::numeric_limits<std::int32_t>::max();
    SetCompletedAt(fits ? static_cast<int>(level) : 0);
    StopTutorial();
    onComplete.Invoke();
}

// Both objects are switched, so an icon that was turned off by itself does not stay hidden inside
// a shown container.
void TutorialBase::ShowHand(bool show) {
    if (iconHand) iconHand->gameObject().SetActive(show);
    if (handContainer) handContainer->SetActive(show);
}

// Each call with true needs a later one with false, or the buttons stay disabled. Without a HUD
// nothing happens.
void TutorialBase::ForceDisablePowerUps(bool disable) {
    InGameUIController* hud = InGameUIController::Instance();
    if (!hud) return;
    if (disable) {
        hud->ForceDisablePowerUpCompass();
        hud->ForceDisablePowerUpHint();
        hud->ForceDisablePowerUpClock();
    } else {
        hud->RevokeForceDisablePowerUpCompass();
        hud->RevokeForceDisablePowerUpHint();
        hud->RevokeForceDisablePowerUpClock();
    }
}

// ---- TutorialTapSticker

void TutorialTapSticker::ReadFields(engine::FieldReader& fields) {
    TutorialBase::ReadFields(fields);
    fields.ReadRef("overlayCanvasGroup", overlayCanvasGroup);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("textTapTheSticker", textTapTheSticker);
    fields.Read("textTapTheStickerOffset", textTapTheStickerOffset);
}

// Hidden from the start, so nothing of the lesson shows before it plays.
void TutorialTapSticker::OnCreated() {
    if (textTapTheSticker) textTapTheSticker->gameObject().SetActive(false);
    ShowHand(false);
    if (overlayCanvasGroup) overlayCanvasGroup->gameObject().SetActive(false);
}

void TutorialTapSticker::OnRemoved() {
    TweenSequences::Clear(sequenceTutorial);
    Unsubscribe();
}

// The events belong to the GameController, which may live longer than the lesson, so handlers
// added with this lesson as owner have to go before it does.
void TutorialTapSticker::Unsubscribe() {
    if (GameController* gc = GameController::Instance()) {
        gc->onSimulationStarted.RemoveAll(this);
        gc->onFirstPlacedStickerInteractable.RemoveAll(this);
        gc->onFirstStickerInteractableClicked.RemoveAll(this);
    }
}

void TutorialTapSticker::SetupOverlayCanvas() {
    engine::Canvas* canvas = overlayCanvasGroup ? overlayCanvasGroup->gameObject().GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) return;
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Camera::main();
    canvas->planeDistance = 1;
    canvas->sortingLayerName = GameController::SortingLayerDefault;
    // At 9996 in this sorting layer, whatever should stay bright above the dimmed board needs a
    // higher order.
    canvas->sortingOrder = kOverlayOrder;
}

void TutorialTapSticker::SetLabelAlpha(float alpha) {
    if (textTapTheSticker) textTapTheSticker->color.a = alpha;
}

void TutorialTapSticker::SetHandAlpha(float alpha) {
    if (iconHand) iconHand->color.a = alpha;
}

// Moves the label's parent canvas where there is one, and otherwise the label itself. A sticker at
// (2, 3, 0) with an offset of (0, 1, 0) puts it at (2, 4, 0). It is shown only after the move, so
// it does not appear at its old place.
void TutorialTapSticker::PlaceLabel(engine::Vector3 at) {
    if (!textTapTheSticker) return;
    engine::Canvas* canvas = textTapTheSticker->gameObject().GetComponentInParent<engine::Canvas>();
    engine::Transform& t = canvas ? canvas->transform() : textTapTheSticker->transform();
    t.SetPosition(at + textTapTheStickerOffset);
    textTapTheSticker->gameObject().SetActive(true);
}

void TutorialTapSticker::PlaceHand(engine::Vector3 at) {
    if (handContainer) handContainer->transform().SetPosition(at);
    ShowHand(true);
}

// Does nothing once the hand has been hidden, so a late call cannot dim the board again. The HUD
// buttons moved below the overlay here are given back by HideHandLabelAndOverlay.
void TutorialTapSticker::AnimateOverlay(int order) {
    if (isHideHand) return;
    if (InGameUIController* hud = InGameUIController::Instance()) hud->SetCanvasInGameButtonBelowOverlay();
    if (overlayCanvasGroup) {
        overlayCanvasGroup->gameObject().SetActive(true);
        // Set before the tween is made, because its getter reads this value as the start of the
        // fade.
        overlayCanvasGroup->alpha = 0;
        engine::Ref<engine::CanvasGroup> group = overlayCanvasGroup;
        engine::DOFloat(group, [group] { return group ? group->alpha : 0.0f; },
                        [group](float a) {
                            if (group) group->alpha = a;
                        },
                        1, 0.25f)
            .SetEase(engine::Ease::InQuint)
            .SetUpdate(true);
    }
    if (iconHand) iconHand->sortingOrder = order;
    if (textTapTheSticker)
        if (engine::Canvas* canvas = textTapTheSticker->gameObject().GetComponentInParent<engine::Canvas>()) {
            // A nested canvas follows its parent's order unless it overrides sorting, so the order
            // below needs this flag.
            canvas->overrideSorting = true;
            canvas->sortingOrder = order;
        }

    engine::Ref<TutorialTapSticker> self(this);
    const float d = iconHandLoopDuration;
    if (iconHand) {
        engine::Transform& icon = iconHand->transform();
        icon.SetLocalScale(engine::Vector3(minIconHandScale, minIconHandScale, minIconHandScale));
        // Pulses without end and is not part of sequenceTutorial, so clearing the sequence does
        // not stop it; it has to be killed through the icon's transform. It scales the icon while
        // the entrance scales the container, so the two do not fight over one value.
        engine::DOScale(icon, maxIconHandScale, d).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
    }
    engine::Sequence& s = TweenSequences::Initialize(sequenceTutorial);
    s.InsertCallback(0, [self, d] {
        if (!self) return;
        if (self->handContainer)
            engine::DOScale(self->handContainer->transform(), 1, d)
                .From(engine::Vector3(0, 0, 0))
                .SetEase(engine::Ease::OutBack, 2.5f)
                .SetUpdate(true);
        self->SetHandAlpha(0.3f);
        engine::DOFloat(self, [self] { return self && self->iconHand ? self->iconHand->color.a : 0.0f; },
                        [self](float a) {
                            if (self) self->SetHandAlpha(a);
                        },
                        1, d)
            .SetEase(engine::Ease::InQuint)
            .SetUpdate(true);
    });
    // With a loop duration of 0.5 the label starts at 0.375 s, shortly before the hand has
    // finished growing at 0.5 s.
    s.InsertCallback(0.75f * d, [self] {
        if (!self || !self->textTapTheSticker) return;
        self->SetLabelAlpha(0.3f);
        engine::DOFloat(self, [self] { return self && self->textTapTheSticker ? self->textTapTheSticker->color.a : 0.0f; },
                        [self](float a) {
                            if (self) self->SetLabelAlpha(a);
                        },
                        1, 0.5f)
            .SetEase(engine::Ease::InQuint)
            .SetUpdate(true);
        engine::DOScale(self->textTapTheSticker->transform(), 1, 0.5f)
            .From(engine::Vector3(0, 0, 0))
            .SetEase(engine::Ease::OutBack, 2.5f)
            .SetUpdate(true);
    });
}

void TutorialTapSticker::HideHandLabelAndOverlay() {
    isHideHand = true;
    // Cleared before the objects are hidden, so a callback still waiting cannot start the label's
    // entrance afterwards.
    TweenSequences::Clear(sequenceTutorial);
    if (iconHand) engine::DOKill(iconHand->transform());
    ShowHand(false);
    if (textTapTheSticker) textTapTheSticker->gameObject().SetActive(false);
    if (imageOverlay) imageOverlay->raycastTarget = true;
    if (overlayCanvasGroup) overlayCanvasGroup->gameObject().SetActive(false);
    if (InGameUIController* hud = InGameUIController::Instance()) hud->ResetCanvasInGameButton();
}

}  // namespace Sticker
