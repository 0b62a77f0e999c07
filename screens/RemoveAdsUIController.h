#pragma once
// The remove-ads offer: ad removal with its bonus keys. Opened by the menu's no-ads button and by
// the ad break's offer queue; it shows nothing while ad removal is owned, which the ads-only
// build always counts as, so there it never shows. Its claim button's purchase lies elsewhere.
#include "app/LevelScreens.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

class RemoveAdsUIController : public Sticker::RemoveAdsUIController {
public:
    static constexpr const char* kTypeName = "Sticker.UI.RemoveAdsUIController";
    static constexpr float kScaleIn = 0.25f, kScaleOut = 0.15f;
    static RemoveAdsUIController* Instance() {
        return dynamic_cast<RemoveAdsUIController*>(Sticker::RemoveAdsUIController::Instance());
    }

    engine::Ref<engine::GameObject> overlay, window, particleSparkle;
    engine::Ref<engine::Button> buttonClaim, buttonClose;
    engine::Ref<ImageShineEffect> imageShineEffect;
    engine::Ref<engine::Text> textKeysReward, textProduct;

    bool IsShowing() const override { return window && window->activeSelf(); }
    void Show() override;
    void Hide(std::function<void()> onComplete);
    void ButtonClose_OnClick() { Hide(nullptr); }

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void DeactivateElements();
};

}  // namespace Sticker::UI
