#pragma once
// The invite-friends panel ("UI/InviteUI", made by the game base's ShowInvitePop): three reward
// tiers for 1, 3 and 5 invited friends. A tier is claimed once, from state 1 (claimable) to 2
// (claimed), stored before the reward is granted. It opens itself on its first active frame; on
// closing it asks the platform for the invited friends and stores their count when they arrive.
#include <array>
#include <memory>

#include "app/meta/RewardSO.h"
#include "engine/Object.h"
#include "foundation/kvt/KvtPopups.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Sticker {

class InviteUIController : public Kvt::InvitePopup {
public:
    static constexpr const char* kTypeName = "Sticker.InviteUIController";
    static constexpr int kTiers = 3;
    static void RegisterTypes();

    static InviteUIController* Instance() { return dynamic_cast<InviteUIController*>(Kvt::InvitePopup::Instance()); }

    struct Tier {
        std::shared_ptr<const RewardSO> reward;
        engine::Ref<engine::Text> num, inviteNum;  // "x" + amount; "<text> count/threshold"
        engine::Ref<engine::GameObject> claimed, notClaimed, dot;
    };

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Button> buttonClose;  // bound to Hide
    // First, second, third tier; the get buttons are bound to Button_Get(1..3), invite to Button_Invite.
    std::array<Tier, kTiers> tiers;
    std::array<engine::Ref<engine::Button>, kTiers> buttonGet;
    engine::Ref<engine::Button> buttonInvite;

    int InvitePeople() const { return _invitePeople; }
    // The copied tier states, 1-based index.
    int State(int index) const { return _states.at(static_cast<std::size_t>(index - 1)); }

    void Init(Kvt::PopupAction show, Kvt::PopupAction hide) override;
    void Setup();
    void Show();
    void Hide();
    void Button_Get(int index);
    void Button_Invite();
    void GetReward();

    void OnCreated() override;
    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    std::array<int, kTiers> _states{};
    int _invitePeople = 0;
    Kvt::PopupAction _showAction, _hideAction;
    bool _hiding = false;
};

}  // namespace Sticker
