/*
 * Runs a panel of three claimable rewards from its creation to its destruction. OnCreated hides
 * the window and binds the buttons, then OnStarted fills the labels, copies the tier states from
 * the profile through Setup and opens the panel. Button_Get judges a press by those copied states,
 * writes the change to the profile and calls Setup to bring the copies up to date. Init has to
 * come before OnStarted, or the show action is still empty and is skipped.
 */
#include "menus/InviteUIController.h"

#include <string>
#include <utility>

#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/Tuning.h"
#include "app/leveltime/PopupMotion.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kvt/KvtController.h"
#include "menus/MenuText.h"
#include "sdk/TQ.h"
#include "sdk/TQSDKBase.h"

namespace Sticker {

namespace {

// Both arrays follow the tier index, and the ordinals become part of the field names, as in
// "_firstNum" for tier 0.
constexpr std::array<const char*, InviteUIController::kTiers> kOrdinals{"first", "second", "third"};
constexpr std::array<const char*, InviteUIController::kTiers> kRewardKeys{"_inviteFirstReward", "_inviteSecondReward",
                                                                           "_inviteThirdReward"};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The tier is 0-based here, and anything other than 0 or 1 reads the third state.
int ProfileState(const Glimmerfold_UserProfile& profile, int tier) {
    switch (tier) {
        case 0: return profile.InviteFirstState();
        case 1: return profile.InviteSecondState();
        default: return profile.InviteThirdState();
    }
}

void StoreState(Glimmerfold_UserProfile& profile, int tier, int state) {
    switch (tier) {
        case 0: profile.SetInviteFirstState(state); break;
        case 1: profile.SetInviteSecondState(state); break;
        default: profile.SetInviteThirdState(state); break;
    }
}

}  // namespace

void InviteUIController::RegisterTypes() { engine::TypeRegistry::Register<InviteUIController>(kTypeName); }

void InviteUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("buttonInvite", buttonInvite);
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const std::string ordinal = kOrdinals[i];
        Tier& tier = tiers[i];
        std::string path;
        fields.Read(kRewardKeys[i], path);
        // An empty path leaves the reward null, which OnStarted shows as "x0".
        if (!path.empty()) tier.reward = RewardSO::Load(path);
        fields.ReadRef("_" + ordinal + "Num", tier.num);
        fields.ReadRef("_" + ordinal + "InviteNum", tier.inviteNum);
        fields.ReadRef("_" + ordinal + "Claimed", tier.claimed);
        fields.ReadRef("_" + ordinal + "NotClaimed", tier.notClaimed);
        fields.ReadRef("_" + ordinal + "Dot", tier.dot);
        fields.ReadRef("_" + ordinal + "Button", buttonGet[i]);
    }
}

void InviteUIController::OnCreated() {
    InvitePopup::OnCreated();
    // A panel that is not the current instance binds nothing here, and the same test in OnStarted
    // keeps it from opening.
    if (Instance() != this) return;
    PopupMotion::Conceal(window, imageOverlay);
    if (buttonClose) buttonClose->onClick.AddListener([this] { Hide(); }, this);
    if (buttonInvite) buttonInvite->onClick.AddListener([this] { Button_Invite(); }, this);
    // The loop counts from 0 but Button_Get takes 1 to 3; i is captured by value so each button
    // keeps its own number.
    for (int i = 0; i < kTiers; ++i)
        if (buttonGet[i]) buttonGet[i]->onClick.AddListener([this, i] { Button_Get(i + 1); }, this);
}

void InviteUIController::Init(Kvt::PopupAction show, Kvt::PopupAction hide) {
    _showAction = std::move(show);
    _hideAction = std::move(hide);
}

void InviteUIController::OnStarted() {
    if (Instance() != this) return;
    // This is the count stored in the profile; the panel asks the platform for a fresh one in
    // Hide.
    _invitePeople = Glimmerfold_UserProfile::GetInstance().InviteCount();
    const std::vector<int>& thresholds = Tuning::GetInstance().WelfareInviteNum;
    const std::string label = MenuText::Lang("InviteShowNoHave");
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        Tier& tier = tiers[i];
        if (tier.num) tier.num->text = "x" + std::to_string(tier.reward ? tier.reward->Amount() : 0);
        // A tuning list shorter than the tiers gives a threshold of 0 instead of reading past its
        // end. With 2 friends and a threshold of 3 the label ends in "2/3".
        const int threshold = i < thresholds.size() ? thresholds[i] : 0;
        if (tier.inviteNum)
            tier.inviteNum->text = label + " " + std::to_string(_invitePeople) + "/" + std::to_string(threshold);
    }
    Setup();
    Show();
}

void InviteUIController::Setup() {
    const Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    for (int i = 0; i < kTiers; ++i) {
        // Copied even when the value is unknown, and Button_Get then refuses the tier because it
        // accepts nothing but 1.
        _states[i] = ProfileState(profile, i);
        const Tier& tier = tiers[i];
        if (_states[i] < 0 || _states[i] > 2) continue;  // an unknown stored state leaves the marks as they are
        // State 0 shows just the not-claimed mark, state 1 adds the dot, and state 2 leaves just
        // the claimed mark.
        SetShown(tier.dot, _states[i] == 1);
        SetShown(tier.claimed, _states[i] == 2);
        SetShown(tier.notClaimed, _states[i] != 2);
    }
}

void InviteUIController::Show() {
    if (_showAction) _showAction();
    PopupMotion::Show(window, imageOverlay, buttonClose);
}

void InviteUIController::Hide() {
    if (_hiding) return;  // one close destroys the panel once
    _hiding = true;
    // The callback belongs to the closing motion, so it holds a Ref and checks that the panel
    // still exists.
    engine::Ref<InviteUIController> self(this);
    PopupMotion::Hide(window, imageOverlay, buttonClose, [self] {
        InviteUIController* panel = self.Get();
        if (!panel) return;
        // Calls a local copy, so the action stays valid even if it destroys the panel; that is
        // also why self is tested again before Destroy.
        if (Kvt::PopupAction hidden = panel->_hideAction) hidden();
        // The answer may come after the panel is gone: it only touches the profile.
        if (TiravoSDK::TQSDKBase* sdk = TiravoSDK::TQ::SDK()) {
            sdk->QueryInviteData([](const std::vector<TiravoSDK::DataStruct::InviteDataList>& list) {
                const int count = static_cast<int>(list.size());
                // Stored before the event is raised, so listeners that read the profile find the
                // new count.
                Glimmerfold_UserProfile::GetInstance().SetInviteCount(count);
                Events::REFLASHINVITE().Invoke();
                engine::Log::Info("Invite count:" + std::to_string(count));
            });
        }
        if (self) engine::Destroy(self->gameObject());
    });
}

void InviteUIController::Button_Get(int index) {
    DataUpLoading& context = DataUpLoading::GetInstance();
    if (index >= 1 && index <= kTiers) {
        const int tier = index - 1;
        // Returns for a tier that is not claimable or already claimed. StoreState changes the
        // profile alone, and Setup at the end copies the 2 back into _states, so the next press
        // stops here.
        if (_states[tier] != 1) return;
        StoreState(Glimmerfold_UserProfile::GetInstance(), tier, 2);
        // Grants nothing itself: it sets the event context, which has to be in place while Claim
        // runs and is dropped by ClearEvent below.
        GetReward();
        if (const std::shared_ptr<const RewardSO>& reward = tiers[tier].reward) {
            reward->Claim();
            // The grant is already made by Claim, so without a game controller the reward is kept
            // and just its display is left out. The display gets a copy because the tier's reward
            // is const and shared.
            if (Kvt::KvtController* game = Kvt::KvtController::Instance())
                game->ShowRewardUIController(Kvt::RewardList{reward->Copy()}, {}, {});
        }
    }
    context.ClearEvent();
    Setup();
}

void InviteUIController::Button_Invite() {
    // The result is ignored: neither the states nor the count change when the invite returns.
    if (TiravoSDK::TQSDKBase* sdk = TiravoSDK::TQ::SDK()) sdk->Invite([](bool) { engine::Log::Info("invite back Game"); });
}

void InviteUIController::GetReward() {
    engine::Log::Info("Invite success");
    DataUpLoading::GetInstance().SetEvent(DataUpLoading::ConsumeOutputSource::welfare_panel,
                                          DataUpLoading::ConsumeOutputAction::invite,
                                          DataUpLoading::ConsumeOutputEventType::output);
}

}  // namespace Sticker
