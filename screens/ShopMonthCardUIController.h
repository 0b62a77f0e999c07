#pragma once
// The shop's month-card tile: without a card only its offer shows; with a card held, once a day
// its claim grants the card's daily bundle (the no-ad cards of that day are taken back on the next
// one) and opens the self reward popup; once claimed only the claimed mark shows.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/ShopProduct.h"

namespace Sticker::UI {

class ShopProductTileUI;

class ShopMonthCardUIController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ShopMonthCardUIController";
    static constexpr const char* kClaimLog = "MonthCard Get DailyReward";

    engine::Ref<engine::Button> claimButton, offerButton;
    engine::Ref<engine::GameObject> claimedMark;
    engine::Ref<ImageShineEffect> offerShineEffect, getImageShineEffect;
    ShopProduct pack;  // the month card; its rewards from the scene's "packRewards" asset

    void Button_Click();
    void Button_Get();
    // The tile's looks from the profile; the flag is not read.
    void Reflash(bool isBuy = false);
    void Reflash_OutSide() { Reflash(); }
    void NewDay() { Reflash(); }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Ref<ShopProductTileUI> _self;
};

}  // namespace Sticker::UI
