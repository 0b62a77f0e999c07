#pragma once
// A sticker's own tray cell as the page lays it out: its outline picture, and a number badge
// whose place, size and text the tray copies when it offers that sticker. The page hides it; the
// tray shows the sticker in one of its own cells.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Sticker::UI {

// The icon's aspect-ratio fitter; added when the layout gave the icon none.
engine::AspectRatioFitter& IconFitter(engine::Image& icon);
// The fitter on at the picture's own ratio: the icon fills its parent, aspect kept.
void FitIconKeepingAspect(engine::Image& icon);
// The icon at its picture's native size: centred at `smallScale` with the fitter off when that
// fits inside `area`, else fitted into its parent. Returns whether it was fitted.
bool SizeIconToArea(engine::Image& icon, engine::Vector2 area, engine::Vector3 smallScale);

class CustomStickerUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.CustomStickerUI";

    engine::Ref<engine::RectTransform> rectCustomButton;
    engine::Ref<engine::Image> iconSticker;
    engine::Ref<engine::Image> iconNumber;
    engine::Ref<engine::Text> textNumber;
    engine::Vector3 scaledSize{0.7f, 0.7f, 1};

    engine::Image* GetIconSticker() const { return iconSticker.Get(); }
    engine::Image* GetIconNumber() const { return iconNumber.Get(); }
    engine::Text* GetTextNumber() const { return textNumber.Get(); }

    void Initialize(engine::SpritePtr outlineSprite, int number, bool isFromCompiler);
    void SetStickerSize();
    void SetStickerSizeFromCompiler();

    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
