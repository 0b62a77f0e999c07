/*
 * Runs one tray cell: it shows a sticker's icon and number badge, passes pointer events to its
 * listeners and plays the pop and reveal tweens. Either initializer loads a sticker, sizes the
 * icon and records the resting scale in finalStickerSize, which the later show, hide and reveal
 * steps return to. The Show and Hide methods then switch between the plain picture and a tinted
 * silhouette. Reverse mode changes which sprite is shown and may keep a fresh icon hidden. The
 * badge can sit under the icon during a pop and is moved back to the cell afterwards.
 */
#include "play/ui/StickerUI.h"

#include "app/AppController.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/TweenSequences.h"
#include "play/GameController.h"
#include "play/ui/UIFlash.h"

namespace Sticker::UI {

void StickerUI::OnCreated() {
    stickerUIIndex = transform().GetSiblingIndex();
    // The cell's size is taken once here, and SetStickerSize uses it as the area an icon must fit.
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) stickerUIRect = rt->rect();
    SetIconActive(false);
}

void StickerUI::OnStarted() {
    // Kept as the fallback tint for when SetSilhouette finds no HUD.
    if (InGameUIController* hud = InGameUIController::Instance()) silhouetteColor = hud->SilhouetteColor;
}

void StickerUI::OnRemoved() {
    OnClicked.Clear();
    OnDragged.Clear();
    OnReleased.Clear();
    // Stops a reveal still in progress along with the cell.
    TweenSequences::Clear(revealSequence_);
}

bool StickerUI::IsPeel() const {
    GameController* gc = GameController::Instance();
    return gc && gc->CurrentGameMechanicMode == GameMechanicMode::Reverse;
}

void StickerUI::SetIconActive(bool on) {
    if (iconSticker) iconSticker->gameObject().SetActive(on);
}

bool StickerUI::ShownInBoardUI() const { return iconSticker && iconSticker->gameObject().activeSelf(); }

// The index is a cached copy sent with clicks and releases, so it has to be refreshed after the
// cells are reordered.
void StickerUI::UpdateUIIndex() { stickerUIIndex = transform().GetSiblingIndex(); }

// ---- pointer

void StickerUI::OnClickEventTrigger(engine::Vector2 position) {
    if (IsFilled || OnClicked.Empty()) return;
    // The pop is finished before listeners run, so they find the icon at its resting scale and the
    // badge back on the cell.
    CompleteSpawnScaleAnimation();
    OnClicked.Invoke(StickerIndex, stickerUIIndex, position, false);
}

void StickerUI::OnDragEventTrigger(engine::Vector2 position) {
    if (IsFilled || OnDragged.Empty()) return;
    OnDragged.Invoke(StickerIndex, position, false);
}

void StickerUI::OnReleaseEventTrigger(engine::Vector2 position) {
    if (IsFilled || OnReleased.Empty()) return;
    OnReleased.Invoke(StickerIndex, stickerUIIndex, position, false);
}

// ---- looks

void StickerUI::Initialize(engine::SpritePtr outline, engine::SpritePtr colored, int stickerIndex) {
    outlineSprite = std::move(outline);
    coloredSprite = std::move(colored);
    // A pop still running from the cell's last sticker would scale the new one to the old size.
    if (iconSticker) engine::DOKill(iconSticker->transform());
    // The badge leaves the icon before the icon is rescaled, otherwise it would be resized with
    // it.
    ReturnBadge();
    if (iconSticker) iconSticker->sprite = outlineSprite;
    SetStickerSize();
    StickerIndex = stickerIndex;
    isIconNumberActive = false;
    IsFilled = false;
    PopIcon(0.9f, 0.2f, 5);
    AppController* app = AppController::Instance();
    // In peel play with normal spawning the cell starts empty; the icon appears when one of the
    // show or hide methods turns it on.
    if (IsPeel() && app && app->GetSpawnMode() == SpawnMode::Normal) SetIconActive(false);
}

// Takes the icon's current scale as the target, so the icon must be at rest when this is called.
// With a resting scale of 0.7 and from 0.9 it starts at 0.63 and eases back to 0.7, passing it
// briefly by the overshoot. Without an icon onComplete is not called.
void StickerUI::PopIcon(float from, float duration, float overshoot, std::function<void()> onComplete) {
    if (!iconSticker) return;
    engine::Transform& icon = iconSticker->transform();
    engine::Vector3 rest = icon.localScale();
    icon.SetLocalScale(rest * from);
    auto tween = engine::DOScale(icon, rest, duration);
    tween.SetEase(engine::Ease::OutBack, overshoot);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void StickerUI::SetStickerSize() {
    if (!iconSticker) return;
    // Set first because a picture that gets fitted keeps this scale; one that fits at native size
    // has it replaced by scaledSize.
    iconSticker->transform().SetLocalScale({defaultScaledSize.x, defaultScaledSize.y, 0});
    // Too big for the cell: fitted into it at the default scale, aspect kept; else centred, smaller.
    SizeIconToArea(*iconSticker, {stickerUIRect.width, stickerUIRect.height}, scaledSize);
    finalStickerSize = iconSticker->transform().localScale();
}

// Loads a sticker whose page supplies its own tray cell: picture, badge place and number text are
// copied from there. Unlike SetStickerSize it always fits the icon to its parent, at scale 1.
void StickerUI::InitializeWithCustomStickerUI(CustomStickerUI& custom, engine::SpritePtr colored, int stickerIndex) {
    engine::Log::Info("StickerUI----InitializeWithCustomStickerUI------------");
    outlineSprite = custom.GetIconSticker() ? custom.GetIconSticker()->sprite : nullptr;
    coloredSprite = std::move(colored);
    if (iconSticker) {
        // A pop cut short leaves the badge under the icon; it is placed from the cell.
        engine::DOKill(iconSticker->transform());
        ReturnBadge();
        iconSticker->sprite = outlineSprite;
        iconSticker->transform().SetLocalScale({defaultScaledSize.x, defaultScaledSize.y, 0});
        FitIconKeepingAspect(*iconSticker);
        iconSticker->transform().SetLocalScale({1, 1, 1});
    }
    isIconNumberActive = false;
    // Hard and daily levels show no number, so the badge is neither placed nor flagged as active
    // there.
    if (!IsHardOrDaily() && iconNumber) {
        if (engine::Image* badge = custom.GetIconNumber()) {
            iconNumber->transform().SetLocalPosition(badge->transform().localPosition());
            iconNumber->rectTransform().SetSizeDelta(badge->rectTransform().sizeDelta());
        }
        if (engine::Text* number = custom.GetTextNumber(); number && textNumber) {
            textNumber->text = number->text;
            textNumber->fontSize = number->fontSize;
        }
        // Just a flag; Show is what applies it to the badge object.
        isIconNumberActive = true;
        // Under the icon while it pops, so the badge grows with it.
        if (iconSticker) iconNumber->transform().SetParent(&iconSticker->transform(), true);
    }
    custom.gameObject().SetActive(false);
    StickerIndex = stickerIndex;
    IsFilled = false;
    // Recorded before PopIcon shrinks the icon, or the reduced starting scale would be taken for
    // the resting one.
    finalStickerSize = iconSticker ? iconSticker->transform().localScale() : engine::Vector3{1, 1, 1};
    // The tween's callback holds a reference it can test, because the cell may be gone when the
    // pop ends.
    engine::Ref<StickerUI> self(this);
    PopIcon(0.9f, 0.2f, 5, [self] {
        if (StickerUI* cell = self.Get()) cell->ReturnBadge();
    });
    AppController* app = AppController::Instance();
    if (IsPeel() && app && app->GetSpawnMode() == SpawnMode::Normal) SetIconActive(false);
}

void StickerUI::ReturnBadge() {
    // Does nothing when the badge already hangs under the cell, so it can be called repeatedly.
    // The true keeps its place on screen while the parent changes.
    if (iconNumber && iconNumber->transform().parent() != &transform())
        iconNumber->transform().SetParent(&transform(), true);
}

bool StickerUI::IsHardOrDaily() const {
    GameController* gc = GameController::Instance();
    return gc && (gc->CurrentLevelMode == &LevelMode::Hard || gc->CurrentLevelMode == &LevelMode::Daily);
}

void StickerUI::CompleteSpawnScaleAnimation() {
    // The true completes the tween instead of freezing it, leaving the icon at its full resting
    // scale.
    if (iconSticker) engine::DOKill(iconSticker->transform(), true);
    if (!IsHardOrDaily()) ReturnBadge();
}

void StickerUI::ResetUI() {
    SetIconActive(false);
    if (iconNumber) iconNumber->gameObject().SetActive(false);
}

void StickerUI::ResetSilhouette() {
    if (!iconSticker) return;
    // Also undoes RevealSprite, which ends with the icon scaled to zero.
    iconSticker->transform().SetLocalScale(finalStickerSize);
    iconSticker->sprite = IsPeel() ? coloredSprite : outlineSprite;
    iconSticker->color = engine::Color::White();
}

// Draws the coloured sprite under a single tint, taken from the HUD: its reverse black in peel
// mode, its silhouette colour otherwise.
void StickerUI::SetSilhouette() {
    if (!iconSticker) return;
    iconSticker->sprite = coloredSprite;
    InGameUIController* hud = InGameUIController::Instance();
    if (IsPeel()) iconSticker->color = hud ? hud->ReverseBlackColor : engine::Color{0, 0, 0, 1};
    else iconSticker->color = hud ? hud->SilhouetteColor : silhouetteColor;
}

void StickerUI::Show() {
    if (IsPeel()) CompleteSpawnScaleAnimation();
    ResetSilhouette();
    SetIconActive(true);
    if (iconNumber) iconNumber->gameObject().SetActive(isIconNumberActive);
}

void StickerUI::Hide() {
    if (!IsPeel()) CompleteSpawnScaleAnimation();
    SetSilhouette();
    if (iconNumber) iconNumber->gameObject().SetActive(false);
    SetIconActive(true);
}

void StickerUI::ShowByScaleOutback() {
    // Restores the resting scale first, since PopIcon reads it as its target: at 0.7 the pop
    // starts from 0.14.
    ResetSilhouette();
    SetIconActive(true);
    PopIcon(0.2f, 0.5f, 2);
}

void StickerUI::HideByScaleOutback() {
    CompleteSpawnScaleAnimation();
    // An icon already on screen is merely turned into a silhouette; one that was off also pops in.
    // The state has to be read before SetIconActive changes it.
    const bool wasOff = !ShownInBoardUI();
    SetSilhouette();
    if (iconNumber) iconNumber->gameObject().SetActive(false);
    if (!wasOff) return;
    SetIconActive(true);
    PopIcon(0.2f, 0.5f, 2);
}

// Flashes the silhouette into the outline picture and then shrinks it away. The icon dips to 75%
// by 0.15 s while shaking, swaps its sprite there and springs back, holds until 0.6 s and is gone
// at 0.75 s. After a further 0.2 s, at 0.95 s, it is switched off and onComplete runs. Without an
// icon nothing happens and onComplete is not called.
void StickerUI::RevealSprite(std::function<void()> onComplete) {
    if (!iconSticker) return;
    engine::GameObject& iconObject = iconSticker->gameObject();
    UIFlash* flash = iconObject.GetComponent<UIFlash>();
    if (!flash) flash = &iconObject.AddComponent<UIFlash>();
    flash->Flash(0, 0.15f, 0.15f, 1, {});

    engine::Ref<StickerUI> self(this);
    engine::Transform& icon = iconSticker->transform();
    engine::Sequence& s = TweenSequences::Initialize(revealSequence_);
    s.Insert(0, engine::DOScale(icon, finalStickerSize * 0.75f, 0.15f));
    s.Insert(0, engine::DOShakePosition(icon, 0.3f, {0.15f, 0.15f, 0.15f}, 15, 90));
    s.Insert(0.15f, engine::DOScale(icon, finalStickerSize, 0.15f).SetEase(engine::Ease::OutBack, 3));
    // Swapped at the smallest point of the dip, with the tint reset to white so that the outline
    // shows in its own colours.
    s.InsertCallback(0.15f, [self] {
        if (StickerUI* cell = self.Get(); cell && cell->iconSticker) {
            cell->iconSticker->sprite = cell->outlineSprite;
            cell->iconSticker->color = engine::Color::White();
        }
    });
    s.Insert(0.6f, engine::DOScale(icon, engine::Vector3{0, 0, 0}, 0.15f).SetEase(engine::Ease::InBack));
    s.AppendInterval(0.2f);
    s.AppendCallback([self, onComplete = std::move(onComplete)] {
        if (StickerUI* cell = self.Get()) cell->SetIconActive(false);
        // Called even if the cell reference has become empty, so the caller's next step does not
        // depend on the cell.
        if (onComplete) onComplete();
    });
}

void StickerUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("iconSticker", iconSticker);
    fields.ReadRef("iconNumber", iconNumber);
    fields.ReadRef("textNumber", textNumber);
    fields.Read("defaultScaledSize", defaultScaledSize);
    fields.Read("scaledSize", scaledSize);
}

}  // namespace Sticker::UI
