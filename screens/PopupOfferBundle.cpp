/*
 * Puts a bundle offer in front of a rewarded advertisement and holds that advertisement back until
 * the player closes the offer. OpenBeforeAdvertisement checks the count, ShowPopup stores the
 * callback and brings in the overlay and then the popup, and Hide settles the callback before it
 * animates them away in the opposite order. isShowing_ makes a repeated ShowPopup or Hide do
 * nothing.
 */
#include "screens/PopupOfferBundle.h"

#include "engine/Resources.h"
#include "foundation/helpers/TweenPresets.h"

void PopupOfferBundle::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("rectPopup", rectPopup);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("tileShine", tileShine);
}

void PopupOfferBundle::OnCreated() {
    SceneSingleton::OnCreated();
    // The fades change this alpha, so the scene's value is kept as the target for each later
    // fade-in.
    if (imageOverlay) overlayAlpha_ = imageOverlay->color.a;
    if (rectPopup) rectPopup->SetActive(false);
    if (buttonClose) buttonClose->onClick.AddListener([this] { ButtonClose_OnClick(); }, this);
}

void PopupOfferBundle::OnRemoved() {
    if (buttonClose) buttonClose->onClick.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

bool PopupOfferBundle::OpenBeforeAdvertisement(std::function<void()> onClosed) {
    PopupOfferBundle* offer = Instance();
    // With a limit of 3, counts 0 to 2 return false. After three counted advertisements the fourth
    // request opens the offer, and ShowPopup sets the count back to 0.
    if (!offer || offer->CurrentWatchRVCount() < kWatchesBeforeOffer) return false;
    offer->ShowPopup(std::move(onClosed));
    return true;
}

void PopupOfferBundle::ShowPopup(std::function<void()> onComplete) {
    if (isShowing_) return;
    onOfferPopupComplete_ = std::move(onComplete);
    isShowing_ = true;
    currentWatchRVCount_ = 0;
    engine::Ref<PopupOfferBundle> self(this);
    auto body = [self] {
        PopupOfferBundle* offer = self.Get();
        if (!offer || !offer->rectPopup) return;
        engine::Ref<Sticker::ImageShineEffect> shine = offer->tileShine;
        TweenPresets::ScaleIn(offer->rectPopup->transform(), kScale, 0).OnComplete([shine] {
            if (Sticker::ImageShineEffect* s = shine.Get()) s->Play();
        });
    };
    if (!imageOverlay) return body();
    imageOverlay->gameObject().SetActive(true);
    TweenPresets::FadeIn(*imageOverlay, overlayAlpha_, kFade).SetEase(engine::Ease::InQuint).OnComplete(body);
}

void PopupOfferBundle::Hide(bool byPurchase) {
    if (!isShowing_) return;
    isShowing_ = false;
    // The callback is moved out and the member cleared before the call, so it runs at most once
    // per opening. A purchase drops it, and the advertisement it stands for does not follow.
    std::function<void()> callback = std::move(onOfferPopupComplete_);
    onOfferPopupComplete_ = nullptr;
    if (!byPurchase && callback) callback();
    engine::Ref<PopupOfferBundle> self(this);
    auto gone = [self] {
        PopupOfferBundle* offer = self.Get();
        if (!offer) return;
        if (offer->tileShine) offer->tileShine->Stop();
        if (offer->rectPopup) offer->rectPopup->SetActive(false);
        if (engine::Image* overlay = offer->imageOverlay.Get()) {
            engine::Ref<engine::GameObject> go(&overlay->gameObject());
            TweenPresets::FadeOut(*overlay, kFade).SetEase(engine::Ease::InQuint).OnComplete([go] {
                if (engine::GameObject* o = go.Get()) o->SetActive(false);
            });
        }
    };
    if (rectPopup) TweenPresets::ScaleOut(rectPopup->transform(), kScale).OnComplete(gone);
    else gone();
}
