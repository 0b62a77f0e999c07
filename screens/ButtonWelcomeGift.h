#pragma once
// The welcome gift's button in the level's top bar: shown only when the gift can be claimed as the
// scene starts, it counts the time left down ("mm:ss"), opens the gift window and shrinks away
// when the offer ends.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Sticker::UI {

class ButtonWelcomeGift : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ButtonWelcomeGift";
    static constexpr float kHideSeconds = 0.25f;

    bool isVisible = false;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> textRemainingTime;

    void Hide();

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
