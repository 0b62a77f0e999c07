/*
 * Offers a daily chest of keys in the shop and shows whether it can still be claimed. The
 * profile's flag is the one source of that state: UpdateUI turns it into the looks and the shine,
 * at start, on a new day and after a claim. A click grants the keys, opens the popup and then
 * clears the flag.
 */
#include "screens/ShopDailyChestUI.h"

#include <string>

#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "screens/DailyKeyChestPopupUIController.h"

namespace Sticker::UI {

void ShopDailyChestUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("_rewardNum", _rewardNum);
    fields.ReadRef("claimableLook", claimableLook);
    fields.ReadRef("claimedLook", claimedLook);
    fields.ReadRef("shineEffect", shineEffect);
    fields.ReadRef("chestButton", chestButton);
}

void ShopDailyChestUI::OnCreated() { Events::NEWDAY().Add([this] { UpdateUI(); }, this); }

void ShopDailyChestUI::OnStarted() {
    if (_rewardNum) _rewardNum->text = std::to_string(Tuning::GetInstance().ShopDailyKeyCount);
    if (chestButton) chestButton->onClick.AddListener([this] { Button_GetClick(); }, this);
    PlayShineEffect();
    // Comes after PlayShineEffect so that it can stop the shine again when today's chest is
    // already taken.
    UpdateUI();
}

void ShopDailyChestUI::OnRemoved() {
    Events::NEWDAY().RemoveAll(this);
    if (chestButton) chestButton->onClick.RemoveAll(this);
}

void ShopDailyChestUI::UpdateUI() {
    const bool can = Glimmerfold_UserProfile::GetInstance().ShopDailyKeyCanGet();
    if (claimableLook) claimableLook->SetActive(can);
    if (claimedLook) claimedLook->SetActive(!can);
    can ? PlayShineEffect() : StopShineEffect();
}

void ShopDailyChestUI::Button_GetClick() {
    Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    // The button is not disabled after a claim, so this test is what stops a second grant on the
    // same day.
    if (!profile.ShopDailyKeyCanGet()) return;
    engine::Log::Info(kClaimLog);
    DataUpLoading& flow = DataUpLoading::GetInstance();
    flow.SetEvent(DataUpLoading::ConsumeOutputSource::store, DataUpLoading::ConsumeOutputAction::daily_get,
                  DataUpLoading::ConsumeOutputEventType::output);
    UserData::AddKeys(Tuning::GetInstance().ShopDailyKeyCount, true, true);
    flow.ClearEvent();
    ShowDailyKeyChest();
    profile.SetShopDailyKeyCanGet(false);
    // Has to follow the flag's change, or the chest would keep its claimable look.
    UpdateUI();
}

void ShopDailyChestUI::ShowDailyKeyChest() {
    // A popup that is already up is left as it is; the keys are granted by then, so only the
    // display is skipped.
    if (DailyKeyChestPopupUIController::Instance()) return;
    engine::Log::Info(kShowLog);
    DailyKeyChestPopupUIController* popup = DailyKeyChestPopupUIController::Create();
    if (!popup) return;
    popup->Show();
    popup->Init({{std::string(UserData::KeyString), Tuning::GetInstance().ShopDailyKeyCount}});
}

void ShopDailyChestUI::PlayShineEffect() {
    if (shineEffect) shineEffect->Play();
}

void ShopDailyChestUI::StopShineEffect() {
    if (shineEffect) shineEffect->Stop();
}

}  // namespace Sticker::UI
