#pragma once
// The retry popup of a lost peel level (after its one revive): accept reloads the level for a
// rewarded advertisement, decline leads to the menu. Each opening reports the level's failure.
#include "app/LevelScreens.h"
#include "screens/LossPopupUI.h"

namespace Sticker::UI {

class RetryUIController : public LossPopupUI<Sticker::RetryUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.RetryUIController";
    static RetryUIController* Instance() { return dynamic_cast<RetryUIController*>(Sticker::RetryUIController::Instance()); }

protected:
    void BeforeShow() override;
};

}  // namespace Sticker::UI
