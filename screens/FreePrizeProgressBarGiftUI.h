#pragma once
// One tier's gift along the free prize popup's bar: closed with its lid until the tier is claimed,
// then open at its own place and size; a notification with shining particles while the tier is
// reached and not yet claimed.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Sticker::UI {

class FreePrizeProgressBarGiftUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.FreePrizeProgressBarGiftUI";
    static constexpr float kShowSeconds = 0.25f, kHideSeconds = 0.15f;

    engine::SpritePtr openedGiftSprite, closedGiftSprite;
    engine::Vector2 openedPos{};
    engine::Ref<engine::Image> topGiftImage, giftImage, notificationImage;
    engine::Ref<engine::GameObject> shiningParticle;
    engine::Vector2 closedPos{}, closedSize{};
    engine::Ref<engine::RectTransform> giftRectTransform;

    void UpdateSprite(bool isOpen);
    void UpdateNotification(bool condition);

    void ReadFields(engine::FieldReader& fields) override;

private:
    void ShowNotification();
    void HideNotification();
    bool sizeTaken_ = false;
};

}  // namespace Sticker::UI
