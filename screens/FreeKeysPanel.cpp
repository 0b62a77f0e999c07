/*
 * Turns a tap on the panel's button into a rewarded ad request, and grants the keys in the ad's
 * reward callback. The grant comes first and needs neither the panel nor the key counter; the
 * flight to the counter is only display.
 */
#include "screens/FreeKeysPanel.h"

#include "app/AppController.h"
#include "app/LevelScreens.h"
#include "app/LevelSession.h"
#include "app/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/helpers/CameraUtils.h"

namespace Sticker::UI {

void FreeKeysPanel::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("imageShineEffect", imageShineEffect);
    fields.ReadRef("buttonBuy", buttonBuy);
}

void FreeKeysPanel::OnCreated() {
    if (buttonBuy) buttonBuy->onClick.AddListener([this] { OnClick(); }, this);
}

void FreeKeysPanel::OnRemoved() {
    if (buttonBuy) buttonBuy->onClick.RemoveAll(this);
}

std::string FreeKeysPanel::Placement() {
    return std::string(kPlacement) + (LevelSession::Instance() ? "_ingame" : "_shop");
}

void FreeKeysPanel::OnClick() {
    AppController* app = AppController::Instance();
    if (!app) return;
    // The callback can run after the panel is gone, so it holds a Ref and checks it instead of
    // capturing this.
    engine::Ref<FreeKeysPanel> self(this);
    app->ShowRewardedAd(Placement(), [self] {
        UserData::AddKeys(kKeys, true, true);
        FreeKeysPanel* panel = self.Get();
        KeyCurrencyUIController* counter = KeyCurrencyUIController::Instance();
        if (counter) {
            // The flight starts at (0, 0) unless the panel, its button and a main camera all
            // exist; otherwise it starts at the button's screen position, worked out with the root
            // canvas if there is one.
            engine::Vector2 from{0, 0};
            const engine::Camera* camera = engine::Camera::main();
            if (panel && panel->buttonBuy && camera) {
                const engine::Canvas* canvas = panel->gameObject().GetComponentInParent<engine::Canvas>();
                from = CameraUtils::ConvertToScreenPoint(*camera, panel->buttonBuy->transform().position(),
                                                         canvas ? canvas->rootCanvas() : nullptr);
            }
            counter->AddKeyWithCurrencyEffect(kKeys, from);
        }
        return UserData::GetAccumulatedRewards(kPlacement);
    });
}

void FreeKeysPanel::PlayShineEffect() {
    if (imageShineEffect) imageShineEffect->Play();
}

void FreeKeysPanel::StopShineEffect() {
    if (imageShineEffect) imageShineEffect->Stop();
}

}  // namespace Sticker::UI
