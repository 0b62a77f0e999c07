/*
 * Maps two profile flags, card held and daily reward claimable, to one of three tile looks, and
 * runs the daily claim. Reflash is the one place that sets the looks; it runs at start, on the
 * purchase and new-day events, and after a claim. A press goes through Button_Click, which checks
 * the flags again, to Button_Get, which spends the day's claim before it grants the bundle.
 */
#include "screens/ShopMonthCardUIController.h"

#include <string>

#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/kvt/KvtController.h"
#include "screens/ShopUIController.h"

namespace Sticker::UI {

void ShopMonthCardUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("claimButton", claimButton);
    fields.ReadRef("offerButton", offerButton);
    fields.ReadRef("claimedMark", claimedMark);
    fields.ReadRef("offerShineEffect", offerShineEffect);
    fields.ReadRef("getImageShineEffect", getImageShineEffect);
    // The mark is set in code, so it holds whether or not the scene names rewards. Without
    // "packRewards" the bundle stays null, and Button_Get logs an error in place of claiming it.
    pack.isMonthCard = true;
    if (fields.Has("packRewards")) {
        std::string path;
        fields.Read("packRewards", path);
        pack.rewards = RewardSO::Load(path);
    }
}

void ShopMonthCardUIController::OnCreated() {
    Events::BUYMONTHCARD().Add([this](bool isBuy) { Reflash(isBuy); }, this);
    Events::NEWDAY().Add([this] { NewDay(); }, this);
    // Null when this object carries no product tile; Button_Click then ignores each press.
    _self = engine::Ref<ShopProductTileUI>(gameObject().GetComponent<ShopProductTileUI>());
}

void ShopMonthCardUIController::OnStarted() {
    if (claimButton) claimButton->onClick.AddListener([this] { Button_Click(); }, this);
    Reflash();
}

void ShopMonthCardUIController::OnRemoved() {
    // The listeners capture a raw this, so they must be gone before the object is.
    Events::BUYMONTHCARD().RemoveAll(this);
    Events::NEWDAY().RemoveAll(this);
    if (claimButton) claimButton->onClick.RemoveAll(this);
}

void ShopMonthCardUIController::Reflash(bool) {
    const Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    const bool held = profile.MonthCardState();
    // A daily flag left set without a card counts for nothing. Not held shows the offer, held and
    // claimable the claim button, held and claimed the mark, so the three never show together.
    const bool claimable = held && profile.MonthCardCanGetDailyRewardState();
    if (offerButton) offerButton->gameObject().SetActive(!held);
    if (claimButton) claimButton->gameObject().SetActive(claimable);
    if (claimedMark) claimedMark->SetActive(held && !claimable);
    for (auto [shine, on] : {std::pair{offerShineEffect.Get(), !held}, std::pair{getImageShineEffect.Get(), claimable}})
        if (shine) on ? shine->Play() : shine->Stop();
}

void ShopMonthCardUIController::Button_Click() {
    // Without a card the press is the offer's, whose purchase lies outside the ads-only build.
    const Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    if (!_self || !profile.MonthCardState() || !profile.MonthCardCanGetDailyRewardState()) return;
    Button_Get();
}

void ShopMonthCardUIController::Button_Get() {
    engine::Log::Info(kClaimLog);
    Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    // Cleared before the grant and the popup, so a second press is turned away by Button_Click's
    // check.
    profile.SetMonthCardCanGetDailyRewardState(false);
    profile.SetNoAdCardGetState(true);
    DataUpLoading& flow = DataUpLoading::GetInstance();
    // The source is set only around the claim and cleared right after, so later changes are not
    // booked to the month card.
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::month_card, DataUpLoading::ConsumeOutputAction::get,
                  DataUpLoading::ConsumeOutputEventType::output);
    if (pack.rewards) pack.rewards->Claim();
    else engine::Log::Error("ShopMonthCardUIController: the month card names no rewards");
    flow.ClearEvent();
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->ShowRewardUIController(pack);
    Reflash();
}

}  // namespace Sticker::UI
