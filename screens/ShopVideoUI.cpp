/*
 * Offers keys for a rewarded advertisement up to a daily limit. ReflashUI derives the looks, the
 * button and the count from the profile's count and the tuned maximum; it runs on activation, on a
 * new day and after each paid view. A press only asks for the advertisement: the count and the
 * keys change in the callback it hands over.
 */
#include "screens/ShopVideoUI.h"

#include <string>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelScreens.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "screens/ShopWindowUI.h"

namespace Sticker::UI {

void ShopVideoUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rewardText", rewardText);
    fields.ReadRef("videoCount", videoCount);
    fields.ReadRef("watchLook", watchLook);
    fields.ReadRef("watchedOutLook", watchedOutLook);
    fields.ReadRef("videoButton", videoButton);
    fields.Read("_giveKeyNum", _giveKeyNum);
}

void ShopVideoUI::OnCreated() {
    Events::NEWDAY().Add([this] { ReflashUI(); }, this);
    if (videoButton) videoButton->onClick.AddListener([this] { OnVideo_Clicked(); }, this);
    // In the other build the whole item is switched off.
    gameObject().SetActive(ShopWindowUI::IsAdsOnlyBuild());
}

void ShopVideoUI::OnActivated() {
    ReflashUI();
    if (rewardText) rewardText->text = std::to_string(_giveKeyNum);
}

void ShopVideoUI::OnRemoved() {
    Events::NEWDAY().RemoveAll(this);
    if (videoButton) videoButton->onClick.RemoveAll(this);
}

void ShopVideoUI::ReflashUI() {
    const int count = Glimmerfold_UserProfile::GetInstance().NowVideoKeyCount();
    const int most = Tuning::GetInstance().MaxDailyVideoKeyCount;
    // With a limit of 5, a count of 4 still allows a press; at 5 the button goes dead and the text
    // reads "5/5".
    const bool can = count < most;
    if (watchLook) watchLook->SetActive(can);
    if (watchedOutLook) watchedOutLook->SetActive(!can);
    if (videoButton) videoButton->SetInteractable(can);
    if (videoCount) videoCount->text = std::to_string(count) + "/" + std::to_string(most);
}

void ShopVideoUI::OnVideo_Clicked() {
    AppController* app = AppController::Instance();
    if (!app) return;
    // The item may be gone when the callback runs, so it holds a Ref for the refresh and its own
    // copy of the key number; the count and keys are granted either way.
    engine::Ref<ShopVideoUI> self(this);
    const int keys = _giveKeyNum;
    app->ShowRewardedAd(kPlacement, [self, keys] {
        engine::Log::Info(kPaidLog);
        Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
        // Raised before the refresh below, which reads it back from the profile.
        profile.SetNowVideoKeyCount(profile.NowVideoKeyCount() + 1);
        if (ShopVideoUI* item = self.Get()) item->ReflashUI();
        DataUpLoading& flow = DataUpLoading::GetInstance();
        // Set only around AddKeys, so that just these keys are booked to the store's video.
        flow.SetEvent(DataUpLoading::ConsumeOutputSource::store, DataUpLoading::ConsumeOutputAction::video_get,
                      DataUpLoading::ConsumeOutputEventType::output);
        UserData::AddKeys(keys, true, true);
        flow.ClearEvent();
        if (KeyCurrencyUIController* counter = KeyCurrencyUIController::Instance()) counter->AddKeyWithCurrencyEffect(keys, {0, 0});
        return UserData::GetAccumulatedRewards(kPlacement);
    });
}

}  // namespace Sticker::UI
