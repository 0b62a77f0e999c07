#pragma once
// The key-spend confirmation shared by the premium chest and the menu's premium cards: an icon
// for what is bought, a title, a description and one action button. Each opening binds only its
// own action.
#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/SceneSingleton.h"
#include "play/ui/ImageShineEffect.h"

namespace Sticker::UI {

// The action button. The colours and the size are carried for the look; the dialog does not
// apply them.
struct ConfirmationButtonSettings {
    ConfirmationButtonSettings(std::optional<std::string> label, std::function<void()> callback)
        : buttonCallback(std::move(callback)), label(std::move(label)) {}
    std::function<void()> buttonCallback;
    // None: the language's "Yes".
    std::optional<std::string> label;
    std::string hexColor;
    float fontSize = 56;
    std::string hexFontColor;
};

enum class PremiumConfirmationType { PremiumChest = 0, PremiumLevel = 1 };

class PremiumConfirmationUIController : public Vemo::SceneSingleton<PremiumConfirmationUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.PremiumConfirmationUIController";
    static constexpr float kScale = 0.25f;

    engine::Ref<engine::Image> imageOverlay;
    engine::Ref<engine::GameObject> popupUI;
    engine::Ref<engine::GameObject> iconConfirmationDialogPremiumChest, iconConfirmationDialogPremiumLevel;
    engine::Ref<engine::Text> titleText, descriptionText, actionLabel;
    engine::Ref<engine::Button> actionButton, closeButton;
    engine::Ref<ImageShineEffect> actionShine;

    void Show(const std::string& title, const std::string& description, PremiumConfirmationType type,
              std::optional<ConfirmationButtonSettings> settings);
    void Hide();
    void HideImmediately();
    void ShowOverlay() { SetOverlay(true); }
    void HideOverlay() { SetOverlay(false); }
    bool IsShowing() const { return popupUI && popupUI->activeSelf(); }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetOverlay(bool on);
    void PopIn();
};

}  // namespace Sticker::UI
