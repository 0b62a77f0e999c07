/*
 * Runs a confirmation dialog that callers fill on each Show with texts, an icon type and an
 * optional purchase callback. The instance holding the singleton installs itself in the book
 * cells' run hooks at creation and takes them out on removal, so menu code reaches it through
 * plain callbacks. Show wires the purchase, then PopIn animates the body and after it the close
 * button; Hide cuts input first and deactivates the body when the scale-out ends. Tween callbacks
 * hold a Ref, since the dialog may be destroyed while they run.
 */
#include "screens/PremiumConfirmationUIController.h"

#include "engine/Resources.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenPresets.h"
#include "menus/BookUICell.h"
#include "screens/SetActive.h"

namespace Sticker::UI {

namespace {
std::string Lang(std::string_view key) { return TiravoFramework::LanguageManager::Instance().GetText(key); }
}  // namespace

void PremiumConfirmationUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("popupUI", popupUI);
    fields.ReadRef("iconConfirmationDialogPremiumChest", iconConfirmationDialogPremiumChest);
    fields.ReadRef("iconConfirmationDialogPremiumLevel", iconConfirmationDialogPremiumLevel);
    fields.ReadRef("titleText", titleText);
    fields.ReadRef("descriptionText", descriptionText);
    fields.ReadRef("actionLabel", actionLabel);
    fields.ReadRef("actionButton", actionButton);
    fields.ReadRef("closeButton", closeButton);
    fields.ReadRef("actionShine", actionShine);
}

void PremiumConfirmationUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // A duplicate that lost the singleton slot stops here, so it does not overwrite the hooks of
    // the live dialog.
    if (Instance() != this) return;
    // The menu's premium cards confirm through this dialog while it exists.
    BookUICell::RunHooks().premiumConfirmation = [](const std::string& title, const std::string& info,
                                                    const std::string& label, std::function<void()> purchase) {
        // The instance is looked up at call time, so the hook captures no pointer. info is a
        // language key and is translated here, while title and label pass through as they are.
        if (PremiumConfirmationUIController* dialog = Instance())
            dialog->Show(title, Lang(info), PremiumConfirmationType::PremiumLevel,
                         ConfirmationButtonSettings(label, std::move(purchase)));
    };
    BookUICell::RunHooks().hidePremiumConfirmation = [] {
        if (PremiumConfirmationUIController* dialog = Instance()) dialog->Hide();
    };
}

void PremiumConfirmationUIController::OnStarted() {
    if (closeButton) closeButton->onClick.AddListener([this] { Hide(); }, this);
}

void PremiumConfirmationUIController::OnRemoved() {
    // A duplicate being removed must not clear the hooks that the live dialog still serves.
    if (Instance() == this) {
        BookUICell::RunHooks().premiumConfirmation = nullptr;
        BookUICell::RunHooks().hidePremiumConfirmation = nullptr;
    }
    if (closeButton) closeButton->onClick.RemoveAll(this);
    if (actionButton) actionButton->onClick.RemoveAllListeners();
    SceneSingleton::OnRemoved();
}

void PremiumConfirmationUIController::SetOverlay(bool on) {
    if (imageOverlay) imageOverlay->gameObject().SetActive(on);
}

void PremiumConfirmationUIController::Show(const std::string& title, const std::string& description,
                                           PremiumConfirmationType type,
                                           std::optional<ConfirmationButtonSettings> settings) {
    // Listeners from an earlier opening go first; otherwise one press would also run the previous
    // purchase.
    if (actionButton) actionButton->onClick.RemoveAllListeners();
    SetActive(iconConfirmationDialogPremiumChest, type == PremiumConfirmationType::PremiumChest);
    SetActive(iconConfirmationDialogPremiumLevel, type == PremiumConfirmationType::PremiumLevel);
    // Without settings the label keeps its earlier text and the button gets no callback.
    if (settings && actionLabel) actionLabel->text = settings->label ? *settings->label : Lang("Yes");
    PopIn();
    SetOverlay(true);
    if (titleText) titleText->text = title;
    if (descriptionText) descriptionText->text = description;
    if (settings && settings->buttonCallback && actionButton)
        actionButton->onClick.AddListener([callback = settings->buttonCallback] { callback(); });
}

// The body scales in, then the close button, which is pressable once it is in.
void PremiumConfirmationUIController::PopIn() {
    engine::Button* close = closeButton.Get();
    if (close) {
        // The close button starts hidden, at zero scale and not interactable, so the dialog cannot
        // be dismissed through it while the body is still scaling in.
        close->gameObject().SetActive(false);
        close->transform().SetLocalScale({0, 0, 0});
        close->SetInteractable(false);
    }
    if (!popupUI) return;
    popupUI->SetActive(true);
    if (actionShine) actionShine->Play();
    engine::Ref<PremiumConfirmationUIController> self(this);
    TweenPresets::ScaleIn(popupUI->transform(), kScale, 0)
        .OnComplete([self] {
            PremiumConfirmationUIController* dialog = self.Get();
            if (!dialog || !dialog->closeButton) return;
            engine::Ref<engine::Button> button = dialog->closeButton;
            TweenPresets::ScaleIn(button->transform(), kScale, 0).OnComplete([button] {
                if (engine::Button* b = button.Get()) b->SetInteractable(true);
            });
        });
}

void PremiumConfirmationUIController::Hide() {
    SetOverlay(false);
    // Unbound before the scale-out starts, so a press on the shrinking dialog buys nothing.
    if (actionButton) actionButton->onClick.RemoveAllListeners();
    if (!popupUI) return;
    engine::Ref<PremiumConfirmationUIController> self(this);
    TweenPresets::ScaleOut(popupUI->transform(), kScale).OnComplete([self] {
        PremiumConfirmationUIController* dialog = self.Get();
        if (!dialog) return;
        SetActive(dialog->popupUI, false);
        if (dialog->actionShine) dialog->actionShine->Stop();
    });
}

// Skips the scale-out, so the shine is stopped and the body deactivated here directly instead of
// in a completion callback.
void PremiumConfirmationUIController::HideImmediately() {
    SetOverlay(false);
    if (actionShine) actionShine->Stop();
    SetActive(popupUI, false);
}

}  // namespace Sticker::UI
