#pragma once
// The shop's video keys (ads-only build only): keys for a rewarded advertisement, a few times a
// day; the count shows as "2/5" and the day's last one turns the item to its watched-out look.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Sticker::UI {

class ShopVideoUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ShopVideoUI";
    static constexpr const char* kPlacement = "ShopVideoKey";
    static constexpr const char* kPaidLog = "video play success";

    engine::Ref<engine::Text> rewardText, videoCount;
    engine::Ref<engine::GameObject> watchLook, watchedOutLook;
    engine::Ref<engine::Button> videoButton;
    int _giveKeyNum = 20;

    void OnVideo_Clicked();
    void ReflashUI();

    void OnCreated() override;
    void OnActivated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
