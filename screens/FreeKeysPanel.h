#pragma once
// The shop's free keys: 30 keys for a rewarded advertisement, flown from the panel's button to the
// key counter. The placement tells whether a level runs ("free_keys_ingame") or not ("_shop").
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

class FreeKeysPanel : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.FreeKeysPanel";
    static constexpr const char* kPlacement = "free_keys";
    static constexpr int kKeys = 30;

    engine::Ref<ImageShineEffect> imageShineEffect;
    engine::Ref<engine::Button> buttonBuy;

    static std::string Placement();
    void OnClick();
    void PlayShineEffect();
    void StopShineEffect();

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
