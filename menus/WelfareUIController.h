#pragma once
// The welfare panel ("UI/WelfareUI", made by the game base's CreateWelfareUI from the settings
// window and the pause window): four social rewards. The invite tile opens the invite panel; the
// daily share and the subscription are granted on the platform's answer, each once, and a failed
// request shows a message; the game-circle tile only shows its flag. It sets itself up and opens
// on its first active frame, and destroys itself once hidden, after running HideCallBack.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "app/meta/RewardSO.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/kvt/KvtPopups.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Sticker {

class WelfareUIController : public Kvt::WelfarePopup {
public:
    static constexpr const char* kTypeName = "Sticker.WelfareUIController";
    static constexpr const char* kShareLocation = "welfare";
    static void RegisterTypes();

    static WelfareUIController* Instance() { return dynamic_cast<WelfareUIController*>(Kvt::WelfarePopup::Instance()); }

    struct Tile {
        engine::Ref<engine::GameObject> dot;
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Text> num;
        engine::Ref<engine::GameObject> effect, taken;
    };
    enum TileIndex { Invite, Share, Subscribe, GameCircle, TileCount };

    engine::Ref<engine::RectTransform> window;
    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::Button> buttonClose;  // bound to Hide
    engine::Ref<engine::Button> buttonInvite, buttonShare, buttonSubcribe;
    std::array<Tile, TileCount> tiles;
    std::shared_ptr<const RewardSO> _inviteMaxReward, _shareReward, _subscribeReward, _gameCircleReward;
    engine::SpritePtr _gameBgNormal, _gameBgGet;
    engine::Ref<engine::GameObject> CircleFriend;

    const Kvt::PopupAction& HideCallBack() const { return _HideCallBack; }
    void SetHideCallBack(Kvt::PopupAction action) { _HideCallBack = std::move(action); }

    void Init(Kvt::PopupAction hideCB) override;
    void Setup();
    void Show();
    void Hide();
    void SetShare();
    void SetSubcribe();
    void SetGameCircle();
    void SetInvite() {}
    void Button_Invite();
    void Button_Share();
    void Button_Subcribe();
    void HideCircle() {}
    void ShowCircle() {}

    void OnCreated() override;
    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetTile(TileIndex index, bool available);
    // One of the circle actions, for popups that may outlive the panel.
    Kvt::PopupAction Circle(void (WelfareUIController::*action)());

    Kvt::PopupAction _HideCallBack;
    bool _hiding = false;
};

}  // namespace Sticker
