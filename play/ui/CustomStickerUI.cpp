/*
 * Sizes a sticker icon within its UI cell and fills in the sticker's own tray cell. The free
 * functions choose between fitting a picture into its parent and showing it at native size, scaled
 * down; the tray cells share them. Initialize sets the sprite first, because the sizing that
 * follows measures it.
 */
#include "play/ui/CustomStickerUI.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

namespace Sticker::UI {

engine::AspectRatioFitter& IconFitter(engine::Image& icon) {
    engine::GameObject& go = icon.gameObject();
    if (auto* fitter = go.GetComponent<engine::AspectRatioFitter>()) return *fitter;
    return go.AddComponent<engine::AspectRatioFitter>();
}

void FitIconKeepingAspect(engine::Image& icon) {
    engine::AspectRatioFitter& fitter = IconFitter(icon);
    // A missing or empty picture keeps the fitter's earlier ratio and avoids dividing by zero. A
    // 200 x 100 picture gives 2.
    if (icon.sprite && icon.sprite->rect.width > 0 && icon.sprite->rect.height > 0)
        fitter.aspectRatio = icon.sprite->rect.width / icon.sprite->rect.height;
    fitter.aspectMode = engine::AspectRatioFitter::AspectMode::FitInParent;
    fitter.SetEnabled(true);
    icon.preserveAspect = true;
    fitter.Apply();
}

bool SizeIconToArea(engine::Image& icon, engine::Vector2 area, engine::Vector3 smallScale) {
    // The fitter goes off first so that it cannot override the native size about to be measured.
    IconFitter(icon).SetEnabled(false);
    icon.preserveAspect = false;
    icon.SetNativeSize();
    auto& rt = icon.rectTransform();
    const engine::Vector2 native = rt.sizeDelta();
    // One side too long is enough: in a 150 x 150 area a 200 x 100 picture is fitted, while 100 x
    // 100 is centred and, at scale 0.7, appears 70 x 70. The fitted branch leaves the icon's scale
    // untouched.
    if (native.x > area.x || native.y > area.y) {
        FitIconKeepingAspect(icon);
        return true;
    }
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetAnchoredPosition({0, 0});
    icon.transform().SetLocalScale(smallScale);
    return false;
}

void CustomStickerUI::Initialize(engine::SpritePtr outlineSprite, int number, bool isFromCompiler) {
    if (iconSticker) iconSticker->sprite = std::move(outlineSprite);
    if (isFromCompiler) SetStickerSizeFromCompiler();
    else SetStickerSize();
    if (textNumber) textNumber->text = std::to_string(number);
}

void CustomStickerUI::SetStickerSizeFromCompiler() {
    if (!iconSticker) return;
    IconFitter(*iconSticker).SetEnabled(false);
    iconSticker->SetNativeSize();
    FitIconKeepingAspect(*iconSticker);
}

void CustomStickerUI::SetStickerSize() {
    if (!iconSticker) return;
    engine::RectTransform* parent = iconSticker->rectTransform().parentRect();
    // Without a parent rect the area is zero, so any picture with a size is fitted.
    SizeIconToArea(*iconSticker, parent ? parent->size() : engine::Vector2{}, scaledSize);
}

void CustomStickerUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rectCustomButton", rectCustomButton);
    fields.ReadRef("iconSticker", iconSticker);
    fields.ReadRef("iconNumber", iconNumber);
    fields.ReadRef("textNumber", textNumber);
    fields.Read("scaledSize", scaledSize);
}

}  // namespace Sticker::UI
