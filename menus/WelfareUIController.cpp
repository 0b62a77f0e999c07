/*
 * Runs the welfare panel from its first frame to its destruction, drawing the share, subscription
 * and game-circle tiles from flags in the user profile. A share or subscribe press sends a request
 * to the platform; a good answer checks the flag again, grants the reward, clears the flag and
 * redraws the tile. Such answers can arrive after the panel is gone, so they reach it through a
 * Ref that they test, and keep the reward alive by shared pointer. The profile, not the panel,
 * therefore decides whether a reward is still due.
 */
#include "menus/WelfareUIController.h"

#include <algorithm>
#include <string>

#include "app/DataUpLoading.h"
#include "app/Glimmerfold_UserProfile.h"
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
#include "sdk/platform/SubscribeManager.h"

namespace Sticker {

namespace {

// The order must follow TileIndex, because ReadFields uses one index for both this array and
// tiles.
constexpr std::array<const char*, WelfareUIController::TileCount> kTileNames{"invite", "share", "subscribe", "gameCircle"};

using Source = DataUpLoading::ConsumeOutputSource;
using Action = DataUpLoading::ConsumeOutputAction;

// A reward granted under the welfare panel's context, which is cleared right after.
void Grant(const RewardSO& reward, Action action) {
    DataUpLoading& context = DataUpLoading::GetInstance();
    context.SetEvent(Source::welfare_panel, action, DataUpLoading::ConsumeOutputEventType::output);
    // Claim has to run between SetEvent and ClearEvent, or the grant is made without the welfare
    // context.
    reward.Claim();
    context.ClearEvent();
}

// The reward must not be null, which the callers check. With no game controller nothing is shown
// and neither action is handed on.
void ShowReward(const std::shared_ptr<const RewardSO>& reward, Kvt::PopupAction show, Kvt::PopupAction hide) {
    if (Kvt::KvtController* game = Kvt::KvtController::Instance())
        game->ShowRewardUIController(Kvt::RewardList{reward->Copy()}, std::move(show), std::move(hide));
}

void ShowMessage(const char* key, Kvt::PopupAction show, Kvt::PopupAction hide) {
    if (Kvt::KvtController* game = Kvt::KvtController::Instance())
        game->ShowNoDataPop(MenuText::Lang(key), std::move(show), std::move(hide));
}

// An amount of 5 gives "x5", and a missing reward gives "x0".
std::string AmountText(const std::shared_ptr<const RewardSO>& reward) { return "x" + std::to_string(reward ? reward->Amount() : 0); }

}  // namespace

void WelfareUIController::RegisterTypes() { engine::TypeRegistry::Register<WelfareUIController>(kTypeName); }

void WelfareUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("buttonInvite", buttonInvite);
    fields.ReadRef("buttonShare", buttonShare);
    fields.ReadRef("buttonSubcribe", buttonSubcribe);
    fields.ReadRef("CircleFriend", CircleFriend);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // The keys are put together from the tile's name: index 3 reads "_gameCircleDot",
        // "_gameCircleBg" and so on, so a renamed tile needs its scene fields renamed too.
        const std::string name = std::string("_") + kTileNames[i];
        fields.ReadRef(name + "Dot", tiles[i].dot);
        fields.ReadRef(name + "Bg", tiles[i].background);
        fields.ReadRef(name + "Num", tiles[i].num);
        fields.ReadRef(name + "Effect", tiles[i].effect);
        fields.ReadRef(name + "Taken", tiles[i].taken);
    }
    // An empty path leaves the field as it was, null by default; the code that uses a reward later
    // allows for that.
    auto reward = [&](const char* key, std::shared_ptr<const RewardSO>& field) {
        std::string path;
        fields.Read(key, path);
        if (!path.empty()) field = RewardSO::Load(path);
    };
    reward("_inviteMaxReward", _inviteMaxReward);
    reward("_shareReward", _shareReward);
    reward("_subscribeReward", _subscribeReward);
    reward("_gameCircleReward", _gameCircleReward);
    auto sprite = [&](const char* key, engine::SpritePtr& field) {
        std::string path;
        fields.Read(key, path);
        if (!path.empty()) field = engine::Sprite::Load(path);
    };
    sprite("_gameBgNormal", _gameBgNormal);
    sprite("_gameBgGet", _gameBgGet);
}

void WelfareUIController::OnCreated() {
    WelfarePopup::OnCreated();
    // A second panel stops here with its buttons unbound, and OnStarted makes the same test so
    // that it does not open either.
    if (Instance() != this) return;
    auto bind = [this](const engine::Ref<engine::Button>& button, void (WelfareUIController::*handler)()) {
        // The handler is captured by value because bind's parameters are gone by the time of a
        // click.
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(buttonClose, &WelfareUIController::Hide);
    bind(buttonInvite, &WelfareUIController::Button_Invite);
    bind(buttonShare, &WelfareUIController::Button_Share);
    bind(buttonSubcribe, &WelfareUIController::Button_Subcribe);
}

// Nothing else calls Setup and Show: the panel opens as soon as it is made.
void WelfareUIController::OnStarted() {
    if (Instance() != this) return;
    Setup();
    Show();
}

// A later call replaces the earlier callback; Hide runs whichever one is stored when the closing
// motion ends.
void WelfareUIController::Init(Kvt::PopupAction hideCB) { _HideCallBack = std::move(hideCB); }

void WelfareUIController::Setup() {
    // Listed in TileIndex order, since the loop below pairs rewards and tiles by index.
    const std::array<const std::shared_ptr<const RewardSO>*, TileCount> rewards{&_inviteMaxReward, &_shareReward,
                                                                                &_subscribeReward, &_gameCircleReward};
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].num) tiles[i].num->text = AmountText(*rewards[i]);
    SetShare();
    SetSubcribe();
    SetGameCircle();
}

// An available tile shows its effect and a used one its taken mark, never both. The dot is off in
// either case.
void WelfareUIController::SetTile(TileIndex index, bool available) {
    Tile& tile = tiles[index];
    if (tile.background) {
        tile.background->sprite = _gameBgNormal;
        tile.background->gameObject().SetActive(true);
    }
    if (tile.dot) tile.dot->SetActive(false);
    if (tile.taken) tile.taken->SetActive(!available);
    if (tile.effect) tile.effect->SetActive(available);
}

// The setters read the profile afresh, so calling one again after its flag changes is enough to
// redraw that tile.
void WelfareUIController::SetShare() { SetTile(Share, Glimmerfold_UserProfile::GetInstance().CanDailyShare()); }
void WelfareUIController::SetSubcribe() { SetTile(Subscribe, Glimmerfold_UserProfile::GetInstance().CanSubscribe()); }
void WelfareUIController::SetGameCircle() { SetTile(GameCircle, Glimmerfold_UserProfile::GetInstance().CanGameCircle()); }

void WelfareUIController::Show() { PopupMotion::Show(window, imageOverlay, buttonClose); }

void WelfareUIController::Hide() {
    if (_hiding) return;  // one close destroys the panel once
    _hiding = true;
    // The motion ends later, and something else may have destroyed the panel by then, so the
    // callback goes through a Ref.
    engine::Ref<WelfareUIController> self(this);
    PopupMotion::Hide(window, imageOverlay, buttonClose, [self] {
        WelfareUIController* panel = self.Get();
        if (!panel) return;
        // The callback is copied out first, since it may replace the stored one or destroy the
        // panel while it runs. For the same reason self is tested again before Destroy.
        if (Kvt::PopupAction hidden = panel->_HideCallBack) hidden();
        if (self) engine::Destroy(self->gameObject());
    });
}

// The returned action does nothing once the panel is gone, so a popup may keep it as long as it
// likes.
Kvt::PopupAction WelfareUIController::Circle(void (WelfareUIController::*action)()) {
    engine::Ref<WelfareUIController> self(this);
    return [self, action] {
        if (WelfareUIController* panel = self.Get()) (panel->*action)();
    };
}

void WelfareUIController::Button_Invite() {
    const Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    // The smallest state decides: 2, 2 and 1 give 1 and the invite panel opens, while 2, 2 and 2
    // give 2 and the press is ignored.
    if (std::min({profile.InviteFirstState(), profile.InviteSecondState(), profile.InviteThirdState()}) >= 2) return;
    if (Kvt::KvtController* game = Kvt::KvtController::Instance())
        game->ShowInvitePop(Circle(&WelfareUIController::HideCircle), Circle(&WelfareUIController::ShowCircle));
}

void WelfareUIController::Button_Share() {
    if (!Glimmerfold_UserProfile::GetInstance().CanDailyShare()) return;
    TiravoSDK::TQSDKBase* sdk = TiravoSDK::TQ::SDK();
    if (!sdk) return;
    engine::Ref<WelfareUIController> self(this);
    // The answer needs its own hold on the reward, because it pays even when the panel has closed
    // in the meantime.
    std::shared_ptr<const RewardSO> reward = _shareReward;
    Kvt::PopupAction hideCircle = Circle(&WelfareUIController::HideCircle), showCircle = Circle(&WelfareUIController::ShowCircle);
    sdk->Share(kShareLocation, [self, reward, hideCircle, showCircle](bool success) {
        if (!success) {
            ShowMessage("Message3", hideCircle, showCircle);
            return;
        }
        Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
        // Presses before the first answer each ask again; only the first answer pays.
        if (!profile.CanDailyShare()) return;
        engine::Log::Info("Share success");
        if (reward) Grant(*reward, Action::share);
        // The flag is cleared even when no reward is configured; the share then counts as used and
        // no popup appears.
        profile.SetCanDailyShare(false);
        if (reward) ShowReward(reward, hideCircle, showCircle);
        if (WelfareUIController* panel = self.Get()) panel->SetShare();
    });
}

// Two requests are chained: RequestVersionUpdate must succeed before HasVersionUpdate is asked,
// and the reward is paid in the latter's first callback. A failure of the first request can show a
// message, while a failure of the second is only logged.
void WelfareUIController::Button_Subcribe() {
    if (!Glimmerfold_UserProfile::GetInstance().CanSubscribe()) return;
    engine::Ref<WelfareUIController> self(this);
    std::shared_ptr<const RewardSO> reward = _subscribeReward;
    Kvt::PopupAction hideCircle = Circle(&WelfareUIController::HideCircle), showCircle = Circle(&WelfareUIController::ShowCircle);
    TiravoSDK::SubscribeManager& subscriptions = TiravoSDK::SubscribeManager::Instance();
    subscriptions.RequestVersionUpdate(
        [self, reward] {
            TiravoSDK::SubscribeManager::Instance().HasVersionUpdate(
                [self, reward] {
                    Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
                    // Several presses can be waiting for answers at once. The first to get here
                    // clears the flag, and the others stop at this test.
                    if (!profile.CanSubscribe()) return;
                    engine::Log::Info("subscribe success");
                    if (reward) Grant(*reward, Action::subscribe);
                    profile.SetCanSubscribe(false);
                    // This popup gets empty show and hide actions, unlike the share popup, which
                    // gets the circle actions.
                    if (reward) ShowReward(reward, {}, {});
                    if (WelfareUIController* panel = self.Get()) panel->SetSubcribe();
                },
                [](const std::string&) { engine::Log::Info("phone haven't  subscribe"); });
        },
        [hideCircle, showCircle](const std::string&) {
            // No message is due if another answer has already used up the subscription reward.
            if (Glimmerfold_UserProfile::GetInstance().CanSubscribe()) ShowMessage("Message2", hideCircle, showCircle);
        });
}

}  // namespace Sticker
