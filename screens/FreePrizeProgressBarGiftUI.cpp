/*
 * Draws one tier's gift on the progress bar, closed or opened, with a mark that pops in while the
 * gift waits to be claimed. The popup's refresh calls UpdateSprite and UpdateNotification
 * together, often with unchanged arguments, so both set a state and don't toggle one.
 */
#include "screens/FreePrizeProgressBarGiftUI.h"

#include <string>

#include "engine/Resources.h"
#include "engine/tween/TweenMakers.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

namespace {
engine::SpritePtr ReadSprite(const engine::FieldReader& fields, const char* key) {
    const std::string path = fields.Get<std::string>(key, "");
    return path.empty() ? nullptr : engine::Sprite::Load(path);
}
}  // namespace

void FreePrizeProgressBarGiftUI::ReadFields(engine::FieldReader& fields) {
    openedGiftSprite = ReadSprite(fields, "openedGiftSprite");
    closedGiftSprite = ReadSprite(fields, "closedGiftSprite");
    fields.Read("openedPos", openedPos);
    fields.ReadRef("topGiftImage", topGiftImage);
    fields.ReadRef("giftImage", giftImage);
    fields.ReadRef("notificationImage", notificationImage);
    fields.ReadRef("shiningParticle", shiningParticle);
}

void FreePrizeProgressBarGiftUI::UpdateSprite(bool isOpen) {
    if (!giftImage) return;
    // The closed layout is recorded once, on the first call, before either branch moves or resizes
    // the rect. Recorded later, it could be the opened one.
    if (!sizeTaken_) {
        sizeTaken_ = true;
        giftRectTransform = engine::Ref<engine::RectTransform>(&giftImage->rectTransform());
        closedPos = giftRectTransform->anchoredPosition();
        closedSize = giftRectTransform->sizeDelta();
    }
    engine::RectTransform& rect = *giftRectTransform;
    if (isOpen) {
        giftImage->sprite = openedGiftSprite;
        SetActive(topGiftImage, false);
        rect.SetAnchoredPosition(openedPos);
        // The opened picture takes its own size, which is why the closed branch has to restore the
        // size as well as the position.
        if (openedGiftSprite) giftImage->SetNativeSize();
    } else {
        giftImage->sprite = closedGiftSprite;
        SetActive(topGiftImage, true);
        rect.SetAnchoredPosition(closedPos);
        rect.SetSizeDelta(closedSize);
    }
}

void FreePrizeProgressBarGiftUI::UpdateNotification(bool condition) {
    // A scene that leaves the mark unset gets the image on the first child, if there is one.
    if (!notificationImage && transform().childCount() > 0)
        notificationImage = engine::Ref<engine::Image>(transform().GetChild(0).gameObject().GetComponent<engine::Image>());
    if (condition) ShowNotification();
    else HideNotification();
}

void FreePrizeProgressBarGiftUI::ShowNotification() {
    // A mark that is already active is left alone, so a refresh with nothing new doesn't replay
    // the pop-in.
    if (!notificationImage || notificationImage->gameObject().activeSelf()) return;
    SetActive(shiningParticle, true);
    engine::Transform& mark = notificationImage->transform();
    notificationImage->gameObject().SetActive(true);
    engine::DOKill(mark);
    mark.SetLocalScale(engine::Vector3(0, 0, 0));
    engine::DOScale(mark, 1, kShowSeconds).SetEase(engine::Ease::OutBack);
}

void FreePrizeProgressBarGiftUI::HideNotification() {
    SetActive(shiningParticle, false);
    if (!notificationImage) return;
    engine::Transform& mark = notificationImage->transform();
    // The mark is switched off only after it has shrunk, through a Ref because it may be gone by
    // then. Being inactive is what lets ShowNotification run again.
    engine::Ref<engine::GameObject> object(&notificationImage->gameObject());
    engine::DOKill(mark);
    engine::DOScale(mark, 0, kHideSeconds).SetEase(engine::Ease::InBack).OnComplete([object] {
        if (engine::GameObject* o = object.Get()) o->SetActive(false);
    });
}

}  // namespace Sticker::UI
