#pragma once
// The bundle offer the power-up buttons put before every fourth rewarded power-up advertisement.
// It counts those advertisements (restarting at each opening); closing it runs the callback it
// was opened with, which shows the advertisement. Its product tile lies elsewhere.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/vemo/SceneSingleton.h"
#include "play/ui/ImageShineEffect.h"

class PopupOfferBundle : public Vemo::SceneSingleton<PopupOfferBundle> {
public:
    static constexpr const char* kTypeName = "PopupOfferBundle";
    static constexpr float kFade = 0.25f, kScale = 0.25f;
    // Advertisements counted before the offer comes first.
    static constexpr int kWatchesBeforeOffer = 3;

    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::GameObject> rectPopup;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<Sticker::ImageShineEffect> tileShine;

    // For the power-up buttons: opens the offer when one exists and its count has come round;
    // false (the advertisement follows at once) otherwise.
    static bool OpenBeforeAdvertisement(std::function<void()> onClosed);

    int CurrentWatchRVCount() const { return currentWatchRVCount_; }
    void IncrementWatchRVCount() { ++currentWatchRVCount_; }
    bool IsShowing() const { return isShowing_; }
    void ShowPopup(std::function<void()> onComplete);
    // byPurchase false: the player closed it, and the stored callback runs.
    void Hide(bool byPurchase);
    void ButtonClose_OnClick() { Hide(false); }

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    float overlayAlpha_ = 1;
    int currentWatchRVCount_ = 0;
    bool isShowing_ = false;
    std::function<void()> onOfferPopupComplete_;
};
