#pragma once
// The revive popup of a lost peel level, offered once: accept revives the level for a rewarded
// advertisement (its button shines); the decline button, which leads to the menu, only appears
// some seconds later, so that the first choice on offer is the revive.
#include "app/LevelScreens.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/LossPopupUI.h"

namespace Sticker::UI {

class ReviveUIController : public LossPopupUI<Sticker::ReviveUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.ReviveUIController";
    // Added to the app's no-thanks delay before the decline button scales in.
    static constexpr float kDeclineExtraDelay = 0.4f, kDeclineInSeconds = 0.25f;
    static ReviveUIController* Instance() { return dynamic_cast<ReviveUIController*>(Sticker::ReviveUIController::Instance()); }

    engine::Ref<Sticker::ImageShineEffect> shineEffectButtonAccept;

    void ReadFields(engine::FieldReader& fields) override;

protected:
    void BeforeShow() override;
    void OnBoardShown() override;
};

}  // namespace Sticker::UI
