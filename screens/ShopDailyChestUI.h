#pragma once
// The shop's daily key chest: once a day its keys (10) are granted and saved, and the chest popup
// opens to show them; it shows the claimed look until the day changes.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

class ShopDailyChestUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ShopDailyChestUI";
    static constexpr const char* kClaimLog = "Get Shop Daily key";
    static constexpr const char* kShowLog = "Show DailyKeyChestPopupUI";

    engine::Ref<engine::Text> _rewardNum;
    engine::Ref<engine::GameObject> claimableLook, claimedLook;
    engine::Ref<ImageShineEffect> shineEffect;
    engine::Ref<engine::Button> chestButton;

    void Button_GetClick();
    void UpdateUI();
    // Opens the chest popup for the daily keys, unless one is open.
    void ShowDailyKeyChest();
    void PlayShineEffect();
    void StopShineEffect();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
