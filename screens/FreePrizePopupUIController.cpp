/*
 * Runs the free prize window from opening to the granted power-up. What it shows is recomputed
 * from FreePrizeController and the sticker counter, one frame after each request. A claim passes
 * along a chain: the ad's callback starts the gift's pop-in, its end arms the tap, the tap starts
 * the lid's sequence, and the end of that one claims and reveals the prize. The four sequences are
 * built in OnStarted and replayed for later prizes. Callbacks of tweens and ads hold a Ref and
 * test it, because the window may be gone when they fire.
 */
#include "screens/FreePrizePopupUIController.h"

#include <algorithm>

#include "app/AppController.h"
#include "app/LevelSession.h"
#include "app/UserData.h"
#include "app/meta/FreePrizeController.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"
#include "foundation/kvt/KvtController.h"
#include "play/GameController.h"
#include "play/SoundController.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/FreePrizeProgressBarGiftUI.h"
#include "screens/FreePrizeResultGiftUI.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

namespace {
constexpr float kCountdownRefresh = 1;

// An absent or empty path gives a null sprite without a load, so a scene may leave the field out.
engine::SpritePtr ReadSprite(const engine::FieldReader& fields, const char* key) {
    const std::string path = fields.Get<std::string>(key, "");
    return path.empty() ? nullptr : engine::Sprite::Load(path);
}

// Null both for an unset button and for one without the effect, so callers test a single pointer.
ImageShineEffect* ShineOf(const engine::Ref<engine::Button>& button) {
    return button ? button->gameObject().GetComponent<ImageShineEffect>() : nullptr;
}
engine::Image* ImageOf(const engine::Ref<engine::Button>& button) {
    return button ? button->gameObject().GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void FreePrizePopupUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("popup", popup);
    fields.ReadRef("countdownTimePopupText", countdownTimePopupText);
    fields.ReadRef("quantityText", quantityText);
    fields.ReadRef("continueButton", continueButton);
    fields.ReadRef("popUpClaimButton", popUpClaimButton);
    fields.ReadRef("popUpClaimRVImage", popUpClaimRVImage);
    fields.ReadRef("doubleClaimButton", doubleClaimButton);
    fields.ReadRef("popUpCloseButton", popUpCloseButton);
    fields.ReadRef("popupStarMultiplierButton", popupStarMultiplierButton);
    fields.ReadRef("progressBarFiller", progressBarFiller);
    fields.ReadRef("popupStarMultiplierRVIcon", popupStarMultiplierRVIcon);
    fields.ReadRef("popupStarMultiplierIcon", popupStarMultiplierIcon);
    fields.ReadRefs("checkpointImages", checkpointImages);
    starCheckpointSprite = ReadSprite(fields, "starCheckpointSprite");
    checkCheckpointSprite = ReadSprite(fields, "checkCheckpointSprite");
    fields.ReadRefs("giftsProgressBarGiftUI", giftsProgressBarGiftUI);
    // The material is an object in the JSON, neither a reference nor a path, so it is parsed from
    // the raw node; without the key the field keeps its default.
    if (fields.Has("greyscaleMaterial")) greyscaleMaterial = engine::Material::Read(fields.Json()["greyscaleMaterial"], fields.Origin());
    fields.ReadRef("overlayUI", overlayUI);
    fields.ReadRef("giftResultUI", giftResultUI);
    fields.ReadRef("giftTop", giftTop);
    fields.ReadRef("prizeResultUI", prizeResultUI);
    fields.ReadRef("prizeResultImage", prizeResultImage);
    fields.ReadRef("particleConfetti", particleConfetti);
    hintPowerupSprite = ReadSprite(fields, "hintPowerupSprite");
    compassPowerupSprite = ReadSprite(fields, "compassPowerupSprite");
    clockPowerupSprite = ReadSprite(fields, "clockPowerupSprite");
    fields.ReadRef("noThanksRVText", noThanksRVText);
}

// ---- life

void FreePrizePopupUIController::OnCreated() { SceneSingleton::OnCreated(); }

// Only the instance the singleton knows goes on. A duplicate subscribes to nothing and its
// listening_ stays false, which OnRemoved relies on.
void FreePrizePopupUIController::OnStarted() {
    if (Instance() != this) return;
    // While it shows it holds play: nested books stay shut and the ad break's countdown stands.
    if (GameController* level = GameController::Instance())
        level->holdsPlay.Add([this](bool& held) { held = held || IsShowing(); }, this);
    if (FreePrizeController* prize = FreePrizeController::Instance()) prize->CheckFreePrizeTier();
    UserData::onChangeStickerCount().Add([this] { UpdatePopupUI(); }, this);
    // Each listener is registered with this as its owner, the key that OnRemoved hands to
    // RemoveAll. Buttons the scene leaves unset are skipped.
    auto bind = [this](const engine::Ref<engine::Button>& button, std::function<void()> handler) {
        if (button) button->onClick.AddListener(std::move(handler), this);
    };
    bind(popUpClaimButton, [this] { ExecuteClaimProcedure(); });
    bind(popupStarMultiplierButton, [this] { ExecuteStarMultiplierProcedure(); });
    bind(doubleClaimButton, [this] { ButtontTriple_OnClick(); });
    bind(popUpCloseButton, [this] { HidePopup(true); });
    bind(continueButton, [this] { HideResultPrizeUI(); });
    listening_ = true;
    UpdatePopupUI();
    StartRoutine(RepeatCountdownText());
    // The level is still behind the page turn here: the hide takes no pause and ends none.
    HidePopup(false);
    // Besides hiding the result, this puts the canvas at kSortingOrder, 5; ShowResultPrizeUI
    // lowers it to 3 for the gift.
    HideResultPrizeUI();
    InitializePrizeResultSequences();
}

// The handlers added in OnStarted capture a bare this, so they have to be gone before the object
// is.
void FreePrizePopupUIController::OnRemoved() {
    if (GameController* level = GameController::Instance()) level->holdsPlay.RemoveAll(this);
    if (listening_) {
        UserData::onChangeStickerCount().RemoveAll(this);
        for (const auto* button : {&popUpClaimButton, &popupStarMultiplierButton, &doubleClaimButton, &popUpCloseButton, &continueButton})
            if (*button) (*button)->onClick.RemoveAll(this);
        listening_ = false;
    }
    // The shake loops without end and none of the four kills itself, so they are cleared here
    // instead of being left to run out.
    for (engine::Sequence* sequence : {&popInGiftSequence, &shakeGiftSequence, &openGiftSequence, &popInPrizeResultSequence})
        TweenSequences::Clear(*sequence);
    SceneSingleton::OnRemoved();
}

// Builds each sequence paused, to run on Restart. A missing scene object only leaves out its
// tween; the callbacks are still appended, so the chain from pop-in to reveal goes on without it.
void FreePrizePopupUIController::InitializePrizeResultSequences() {
    // Taken before any tween moves the lid: both the lid's target and its reset in RevealPrize
    // start from this value. A lid resting at y = 40 rises to 175.
    if (giftTop) giftTopInitPos = giftTop->transform().localPosition();
    auto prepare = [](engine::Sequence& sequence) -> engine::Sequence& {
        engine::Sequence& made = TweenSequences::Initialize(sequence);
        // A finished sequence has to survive, since the next prize restarts the same one.
        made.SetAutoKill(false);
        made.Pause();
        return made;
    };
    engine::Ref<FreePrizePopupUIController> self(this);

    engine::Sequence& popIn = prepare(popInGiftSequence);
    if (giftResultUI)
        popIn.Append(engine::DOScale(giftResultUI->transform(), 1, kPopInSeconds)
                         .From(engine::Vector3(0, 0, 0))
                         .SetEase(engine::Ease::OutElastic, kElasticAmplitude));
    // A tap counts only from here, when the gift has its full size. The delay is set before each
    // Restart, so the gift stands still for 0.75 s before its first shake.
    popIn.AppendCallback([self] {
        FreePrizePopupUIController* popup = self.Get();
        if (!popup) return;
        popup->isGiftReadyToOpen = true;
        popup->shakeGiftSequence.SetDelay(kShakeDelay);
        popup->shakeGiftSequence.Restart();
    });

    engine::Sequence& shake = prepare(shakeGiftSequence);
    if (giftResultUI)
        shake.Append(engine::DOShakeRotation(giftResultUI->transform(), kShakeSeconds, engine::Vector3(0, 0, kShakeDegrees),
                                             kShakeVibrato, kShakeRandomness, false)
                         .SetEase(engine::Ease::Linear));
    // One loop is 1.25 s of shaking and 1.2 s of rest, 2.45 s in all, repeated until OpenGift
    // pauses it.
    shake.AppendInterval(kShakeRest);
    shake.SetLoops(-1);

    // The lid rises for 0.5 s, confetti and sound follow, and after 0.75 s more, 1.25 s from the
    // tap, RevealPrize runs.
    engine::Sequence& open = prepare(openGiftSequence);
    if (giftTop)
        open.Append(engine::DOLocalMove(giftTop->transform(), giftTopInitPos + engine::Vector3(0, kLidRise, 0), kLidSeconds)
                        .SetEase(engine::Ease::OutQuad));
    open.AppendCallback([self] {
        FreePrizePopupUIController* popup = self.Get();
        if (!popup) return;
        SetActive(popup->particleConfetti, true);
        if (SoundController* sound = SoundController::Instance()) sound->PlayOpenChestSFX();
    });
    open.AppendInterval(kOpenRest);
    open.AppendCallback([self] {
        if (FreePrizePopupUIController* popup = self.Get()) popup->RevealPrize();
    });

    // The scale goes on the first child, so prizeResultUI itself keeps its own scale and is merely
    // switched on and off.
    engine::Sequence& prize = prepare(popInPrizeResultSequence);
    if (prizeResultUI && prizeResultUI->transform().childCount() > 0)
        prize.Append(engine::DOScale(prizeResultUI->transform().GetChild(0), 1, kPopInSeconds)
                         .From(engine::Vector3(0, 0, 0))
                         .SetEase(engine::Ease::OutElastic, kElasticAmplitude));
}

// ---- open and close

void FreePrizePopupUIController::ShowPopup() {
    // A popup already open is left as it is, and none opens while a nested book is current.
    if (isShowing_) return;
    if (GameController* level = GameController::Instance(); level && level->CurrentNestedBook()) return;
    // Set before the animation, so the hold on play registered in OnStarted begins at once and not
    // when the window has grown.
    isShowing_ = true;
    SetActive(popup, true);
    // The close button comes back in the completion callback below, once the window has its full
    // size.
    SetActive(popUpCloseButton, false);
    SetActive(popupStarMultiplierButton, false);
    EnablePopupStarMultiplierButton();
    if (overlayUI) {
        overlayUI->gameObject().SetActive(true);
        SetOverlayAlpha(kOverlayAlpha);
    }
    if (!popup) return;
    engine::Ref<FreePrizePopupUIController> self(this);
    TweenPresets::ScaleIn(popup->transform(), kSeconds, 0).OnComplete([self] {
        FreePrizePopupUIController* window = self.Get();
        // The popup may have been hidden during the 0.25 s of growth. Taking the pause then would
        // leave it held behind a closed window.
        if (!window || !window->isShowing_) return;
        if (window->popUpCloseButton) TweenPresets::ScaleIn(window->popUpCloseButton->transform(), kSeconds, 0);
        AppController* app = AppController::Instance();
        const Kvt::AudiomobPlacement playing = app ? app->PlayingPlacement() : Kvt::AudiomobPlacement::None;
        if (playing == Kvt::AudiomobPlacement::PowerupCompass || playing == Kvt::AudiomobPlacement::FreePrize)
            window->DisablePopupStarMultiplierButton();
        window->videoPause_.Take(true);
    });
}

// isShowing_ drops at once and frees the hold on play, while the video pause lasts until the
// window has shrunk. Without animation both end within this call, and a scale tween still running
// is stopped first.
void FreePrizePopupUIController::HidePopup(bool withAnim) {
    isShowing_ = false;
    SetActive(overlayUI, false);
    if (withAnim && popup) {
        engine::Ref<FreePrizePopupUIController> self(this);
        TweenPresets::ScaleOut(popup->transform(), kSeconds).OnComplete([self] {
            FreePrizePopupUIController* window = self.Get();
            if (!window) return;
            SetActive(window->popup, false);
            window->EndVideoPause();
        });
        return;
    }
    if (popup) engine::DOKill(popup->transform());
    SetActive(popup, false);
    EndVideoPause();
}

// Only the pause this popup took, once.
void FreePrizePopupUIController::EndVideoPause() { videoPause_.Release(); }

// Changes the alpha alone; the tint stays.
void FreePrizePopupUIController::SetOverlayAlpha(float alpha) {
    if (!overlayUI) return;
    engine::Color colour = overlayUI->color;
    colour.a = alpha;
    overlayUI->color = colour;
}

void FreePrizePopupUIController::SetSortingOrder(int order) {
    if (!popup) return;
    if (auto* canvas = popup->GetComponent<engine::Canvas>()) canvas->sortingOrder = order;
}

// ---- what the popup shows

void FreePrizePopupUIController::UpdatePopupUI() {
    // A request made while the object is inactive is dropped, not stored. Several requests in one
    // frame each start a routine, which only repeats the same refresh.
    if (gameObject().activeInHierarchy()) StartRoutine(Delay_NextFrame());
}

// The wait lets the rest of the current frame's work, such as other listeners to the same counter
// change, finish before the values are read.
engine::Routine FreePrizePopupUIController::Delay_NextFrame() {
    co_await engine::NextFrame{};
    RefreshPopupUI();
}

// Index k in both scene lists stands for tier k + 1; a short list or an empty entry is skipped.
// Without the controller the window keeps what it last showed.
void FreePrizePopupUIController::RefreshPopupUI() {
    FreePrizeController* prize = FreePrizeController::Instance();
    if (!prize) return;
    const bool reached[] = {prize->HasReachedTier1(), prize->HasReachedTier2(), prize->HasReachedTier3()};
    const bool claimed[] = {prize->HasClaimedTier1(), prize->HasClaimedTier2(), prize->HasClaimedTier3()};
    for (std::size_t k = 0; k < 3; ++k) {
        // The checkpoint follows reached and the gift follows claimed. A tier reached but not yet
        // claimed therefore shows a check, a closed gift and, from the second loop, a
        // notification.
        if (k < checkpointImages.size() && checkpointImages[k])
            checkpointImages[k]->sprite = reached[k] ? checkCheckpointSprite : starCheckpointSprite;
        if (k < giftsProgressBarGiftUI.size() && giftsProgressBarGiftUI[k]) giftsProgressBarGiftUI[k]->UpdateSprite(claimed[k]);
    }
    SetCountdownTimeText();
    for (std::size_t k = 0; k < 3; ++k)
        if (k < giftsProgressBarGiftUI.size() && giftsProgressBarGiftUI[k])
            giftsProgressBarGiftUI[k]->UpdateNotification(reached[k] && !claimed[k]);
    UpdatePopupClaimButton();
    // The casts matter: in whole numbers 45 / 100 would give 0 and not 0.45. The clamp holds the
    // bar at full for counts beyond the third tier.
    if (progressBarFiller)
        progressBarFiller->fillAmount =
            std::clamp(static_cast<float>(UserData::GetStickerCount()) / static_cast<float>(FreePrizeController::Tier3), 0.0f, 1.0f);
}

// Clicks, shine, material and the video icon all follow CanClaimFreePrize, while the label depends
// on the third tier alone.
void FreePrizePopupUIController::UpdatePopupClaimButton() {
    FreePrizeController* prize = FreePrizeController::Instance();
    if (!popUpClaimButton || !prize) return;
    const bool live = prize->CanClaimFreePrize();
    popUpClaimButton->SetInteractable(live);
    ImageShineEffect* shine = ShineOf(popUpClaimButton);
    if (shine) {
        if (live) shine->Play();
        else shine->Stop();
    }
    // A live button gets its shine effect's material, or none if it has no such effect; otherwise
    // it turns grey.
    if (engine::Image* image = ImageOf(popUpClaimButton)) image->material = live ? (shine ? shine->Mat() : nullptr) : greyscaleMaterial;
    engine::Transform& button = popUpClaimButton->transform();
    // The label is the button's second child. It reads "Claimed" only after the third tier; a
    // button that is merely not live yet still says "Claim".
    if (button.childCount() > 1)
        if (auto* label = button.GetChild(1).gameObject().GetComponent<engine::Text>())
            label->text = TiravoFramework::LanguageManager::Instance().GetText(prize->HasClaimedTier3() ? "Claimed" : "Claim");
    SetActive(popUpClaimRVImage, live);
}

void FreePrizePopupUIController::SetCountdownTimeText() {
    if (!countdownTimePopupText) return;
    if (FreePrizeController* prize = FreePrizeController::Instance())
        countdownTimePopupText->text = prize->CountdownTimeFormatted();
}

// Started once in OnStarted and without an exit of its own, so the text is also rewritten while
// the popup is hidden.
engine::Routine FreePrizePopupUIController::RepeatCountdownText() {
    for (;;) {
        SetCountdownTimeText();
        co_await engine::WaitForSeconds{kCountdownRefresh};
    }
}

engine::SpritePtr FreePrizePopupUIController::PrizeSprite(PowerupType type) const {
    switch (type) {
        case PowerupType::Compass: return compassPowerupSprite;
        case PowerupType::Hint: return hintPowerupSprite;
        case PowerupType::Clock: return clockPowerupSprite;
        // None lands here too, which leaves the result image without a sprite.
        default: return nullptr;
    }
}

// ---- the claim and its result

void FreePrizePopupUIController::ExecuteClaimProcedure() {
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<FreePrizePopupUIController> self(this);
    // The callback claims nothing yet, it only brings up the gift. GetClaimTier is therefore read
    // before ClaimPrize runs, and the gift is drawn for the tier about to be claimed.
    app->ShowRewardedAd(kClaimPlacement, [self] {
        if (FreePrizePopupUIController* popup = self.Get()) {
            popup->UpdatePopupUI();
            if (FreePrizeController* prize = FreePrizeController::Instance()) popup->ShowResultPrizeUI(prize->GetClaimTier());
        }
        // Returned to the ad call even when the popup is gone.
        return UserData::GetAccumulatedRewards(kClaimPlacement);
    });
}

// Start of the gift's chain: from here the sequences and one tap lead to RevealPrize. The overlay
// darkens from 0.8 to 0.97 behind the gift.
void FreePrizePopupUIController::ShowResultPrizeUI(int tier) {
    SetOverlayAlpha(kResultOverlayAlpha);
    SetSortingOrder(kResultSortingOrder);
    SetActive(giftResultUI, true);
    if (giftResultUI)
        if (auto* gift = giftResultUI->GetComponent<FreePrizeResultGiftUI>()) gift->UpdateGiftSprite(tier);
    popInGiftSequence.Restart();
}

void FreePrizePopupUIController::OnFrame() {
    // Taps before the pop-in has ended are ignored. The flag falls with the first accepted tap, so
    // a second one can't restart the opening.
    if (!isGiftReadyToOpen || !engine::Input::GetMouseButtonDown(0)) return;
    if (Kvt::KvtController* game = Kvt::KvtController::Instance()) game->PlayClickSound();
    OpenGift();
    isGiftReadyToOpen = false;
}

void FreePrizePopupUIController::OpenGift() {
    shakeGiftSequence.Pause();
    // The pause can catch the shake in mid-swing, so the gift is set upright before its lid rises.
    if (giftResultUI) giftResultUI->transform().SetLocalEulerZ(0);
    openGiftSequence.Restart();
    if (quantityText) quantityText->text = "x1";
    if (continueButton) {
        // Stays dead until ShowNothanksRVTextScaleIn, which RevealPrize starts after the claim, so
        // the result can't be dismissed before the prize is granted.
        continueButton->SetInteractable(false);
        TweenPresets::ScaleIn(continueButton->transform(), kSeconds, 0);
    }
    if (doubleClaimButton) {
        doubleClaimButton->SetInteractable(false);
        SetActive(doubleClaimButton, false);
    }
    if (ImageShineEffect* shine = ShineOf(doubleClaimButton)) shine->Play();
}

// Last step of openGiftSequence. ClaimPrize comes first because it returns the type that picks the
// sprite, and because the refresh and the listeners of onFinishOpeningGift should find the tier
// already claimed.
void FreePrizePopupUIController::RevealPrize() {
    FreePrizeController* prize = FreePrizeController::Instance();
    const PowerupType type = prize ? prize->ClaimPrize() : PowerupType::None;
    if (prizeResultImage) prizeResultImage->sprite = PrizeSprite(type);
    SetActive(noThanksRVText, false);
    SetActive(giftResultUI, false);
    SetActive(prizeResultUI, true);
    popInPrizeResultSequence.Restart();
    // The gift is hidden by now, so the lid drops back unseen and the next gift starts closed.
    if (giftTop) giftTop->transform().SetLocalPosition(giftTopInitPos);
    UpdatePopupUI();
    onFinishOpeningGift.Invoke();
    // Ends a wait left from an earlier prize, which could otherwise enable the continue button too
    // soon for this one.
    StopRoutine(noThanksRoutine_);
    noThanksRoutine_ = StartRoutine(ShowNothanksRVTextScaleIn());
    if (doubleClaimButton) {
        // The button accepts a click only when fully grown. The callback holds the button itself
        // and needs nothing from the popup.
        engine::Ref<engine::Button> triple = doubleClaimButton;
        doubleClaimButton->transform().SetLocalScale(engine::Vector3(0, 0, 0));
        TweenPresets::ScaleIn(doubleClaimButton->transform(), kSeconds, 0).OnComplete([triple] {
            if (triple) triple->SetInteractable(true);
        });
    }
}

engine::Routine FreePrizePopupUIController::ShowNothanksRVTextScaleIn() {
    const AppController* app = AppController::Instance();
    // Without an AppController the wait is 1.5 s. Until it ends the triple button is the only one
    // of the two that can be clicked.
    co_await engine::WaitForSeconds{app ? app->NoThanksDelay() : 1.5f};
    if (noThanksRVText) TweenPresets::ScaleIn(noThanksRVText->transform(), kSeconds, 0);
    if (continueButton) continueButton->SetInteractable(true);
}

void FreePrizePopupUIController::ButtontTriple_OnClick() {
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<FreePrizePopupUIController> self(this);
    app->ShowRewardedAd(kMultiplierPlacement, [self] {
        if (FreePrizePopupUIController* popup = self.Get()) {
            // If still waiting, this routine would enable the continue button again while it is
            // being taken away below.
            popup->StopRoutine(popup->noThanksRoutine_);
            if (popup->noThanksRVText) {
                SetActive(popup->noThanksRVText, true);
                // A scale tween in progress would overwrite the full size set on the next line.
                engine::DOKill(popup->noThanksRVText->transform());
                popup->noThanksRVText->transform().SetLocalScale(engine::Vector3(1, 1, 1));
            }
            if (popup->quantityText) {
                popup->quantityText->text = "x3";
                TweenPresets::ScaleIn(popup->quantityText->transform(), kSeconds, 0);
            }
            // The single prize was already claimed in RevealPrize, before this button could be
            // clicked.
            if (FreePrizeController* prize = FreePrizeController::Instance()) prize->ClaimPrizeMultiply(3);
            // Both go dead before they shrink, so a click during those 0.25 s does nothing.
            for (const auto* button : {&popup->continueButton, &popup->doubleClaimButton}) {
                if (!*button) continue;
                (*button)->SetInteractable(false);
                TweenPresets::ScaleOutDeactivate((*button)->transform(), kSeconds);
            }
            // With the continue button gone, the result has to close by itself.
            popup->StartRoutine(popup->HideResultAfterTriple());
        }
        return UserData::GetAccumulatedRewards(kMultiplierPlacement);
    });
}

engine::Routine FreePrizePopupUIController::HideResultAfterTriple() {
    // Leaves "x3" on view for 1.5 s.
    co_await engine::WaitForSeconds{kTripledHideDelay};
    HideResultPrizeUI();
}

// Ends the result layer only; the popup beneath stays open, and isShowing_ and the video pause are
// untouched. The continue button, the tripled prize and OnStarted all come through here.
void FreePrizePopupUIController::HideResultPrizeUI() {
    SetSortingOrder(kSortingOrder);
    SetActive(giftResultUI, false);
    SetActive(prizeResultUI, false);
    SetActive(particleConfetti, false);
}

// ---- the audio advertisement's star multiplier (never offered: nothing plays one)

void FreePrizePopupUIController::EnablePopupStarMultiplierButton() {
    if (!popupStarMultiplierButton) return;
    popupStarMultiplierButton->SetInteractable(true);
    if (engine::Image* image = ImageOf(popupStarMultiplierButton)) {
        ImageShineEffect* shine = ShineOf(popupStarMultiplierButton);
        image->material = shine ? shine->Mat() : nullptr;
    }
    // Takes off the grey that DisablePopupStarMultiplierButton puts on both icons.
    for (const auto* icon : {&popupStarMultiplierRVIcon, &popupStarMultiplierIcon})
        if (*icon) (*icon)->material = nullptr;
}

void FreePrizePopupUIController::DisablePopupStarMultiplierButton() {
    if (!popupStarMultiplierButton) return;
    popupStarMultiplierButton->SetInteractable(false);
    if (ImageShineEffect* shine = ShineOf(popupStarMultiplierButton)) shine->Stop();
    if (engine::Image* image = ImageOf(popupStarMultiplierButton)) image->material = greyscaleMaterial;
    for (const auto* icon : {&popupStarMultiplierRVIcon, &popupStarMultiplierIcon})
        if (*icon) (*icon)->material = greyscaleMaterial;
}

void FreePrizePopupUIController::ExecuteStarMultiplierProcedure() {
    // Comes before the request, so the button can't send a second one; ShowPopup enables it again.
    DisablePopupStarMultiplierButton();
    AppController* app = AppController::Instance();
    if (!app) return;
    engine::Ref<FreePrizePopupUIController> self(this);
    app->ListenRewardedAd(
        Kvt::AudiomobPlacement::FreePrize,
        [self] {
            FreePrizePopupUIController* popup = self.Get();
            if (!popup) return;
            // The Ref is passed as a parameter and not captured: a coroutine copies its parameters
            // into its frame, while captures would vanish with this temporary lambda, before the
            // code after the wait runs.
            popup->StartRoutine([](engine::Ref<FreePrizePopupUIController> owner) -> engine::Routine {
                co_await engine::NextFrame{};
                GameController* level = GameController::Instance();
                AppController* ads = AppController::Instance();
                // Everything is looked up after the wait, as the popup, the level or the pause may
                // have ended in that frame.
                if (owner && level && level->IsGamePaused() && ads) ads->PauseAudioAd();
            }(self));
        },
        [] {});
}

}  // namespace Sticker::UI
