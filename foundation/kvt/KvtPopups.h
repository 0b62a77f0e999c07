#pragma once
// The popups of the social and reward screens that the game base opens. The menus build them;
// their controllers derive from these bases, whose scene-singleton instance tells the game base
// whether one is open. Each is made from its template under the scene object "UICanvas".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {
class RewardSO;  // the app's reward assets; the game base hands them through unread
}

namespace Kvt {

using PopupAction = std::function<void()>;
using RewardList = std::vector<std::shared_ptr<Sticker::RewardSO>>;

// Base of the shop's reward packs that the self reward popup lists.
class RewardPack {
public:
    virtual ~RewardPack() = default;
};

// The reward-received popup.
class RewardPopup : public Vemo::SceneSingleton<RewardPopup> {
public:
    static constexpr const char* kTemplate = "UI/RewardPopupUIForSelf";
    virtual void Init(const RewardPack& pack) = 0;
    virtual void InitReward(const RewardList& rewards, PopupAction show, PopupAction hide) = 0;
};

// One line of text over a dimmed screen.
class MessagePopup : public Vemo::SceneSingleton<MessagePopup> {
public:
    static constexpr const char* kTemplate = "UI/MessageUI";
    virtual void Init(const std::string& message, PopupAction show, PopupAction hide) = 0;
};

// The invite-friends panel.
class InvitePopup : public Vemo::SceneSingleton<InvitePopup> {
public:
    static constexpr const char* kTemplate = "UI/InviteUI";
    virtual void Init(PopupAction show, PopupAction hide) = 0;
};

// The welfare panel; the caller drives it, and gives it the action to run once it has closed.
class WelfarePopup : public Vemo::SceneSingleton<WelfarePopup> {
public:
    static constexpr const char* kTemplate = "UI/WelfareUI";
    virtual void Init(PopupAction hideCallBack) = 0;
};

}  // namespace Kvt
