#pragma once
// The confirmation window before the player's account is deleted. The component's own object is
// the window; OK deletes, close hides.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Sticker {

class CautionPopupWindow : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.CautionPopupWindow";
    static constexpr float kOverlayAlpha = 0.8f;

    engine::Ref<engine::Button> buttonOk;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Image> overlayUI;

    // Bound in the scene data.
    void Show();
    void Hide();
    void DeleteAccount();

    void OnDeactivated() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void HideOverlay();
};

}  // namespace Sticker
