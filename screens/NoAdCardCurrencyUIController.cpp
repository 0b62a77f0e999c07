/*
 * Runs the no-ad card bar: it hooks the button to the shop, ticks the tip bubble on each frame and
 * hands card fly-ins to the shared currency effect. No count is kept here, since both the panel
 * and the controller read it from UserData on demand. A duplicate controller leaves OnCreated
 * before adding a listener, and OnRemoved makes the same instance test before removing one.
 */
#include "screens/NoAdCardCurrencyUIController.h"

#include "app/AppController.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "foundation/kvt/CurrencyEffectController.h"
#include "play/GameController.h"
#include "screens/ShopUIController.h"

namespace Sticker::UI {

std::int64_t PanelNoAdCard::GetCurrentValue() const { return UserData::NoAds(); }

void NoAdCardCurrencyUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rectBubble", rectBubble);
    fields.ReadRef("goPanel", goPanel);
    fields.ReadRef("goIcon", goIcon);
    fields.ReadRef("noAdCardButton", noAdCardButton);
}

void NoAdCardCurrencyUIController::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) return;
    // The bar's button leads to the shop's month-card section.
    if (noAdCardButton) noAdCardButton->onClick.AddListener([this] { GoToShop(); }, this);
    gameObject().SetActive(false);
    panelNoAdCard_ = engine::Ref<PanelNoAdCard>(gameObject().GetComponent<PanelNoAdCard>());
    ConcealBubble();
}

void NoAdCardCurrencyUIController::OnRemoved() {
    if (Instance() == this && noAdCardButton) noAdCardButton->onClick.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

void NoAdCardCurrencyUIController::OnFrame() { UpdateBubble(engine::Time::deltaTime()); }

std::int64_t NoAdCardCurrencyUIController::NoAdCardCount() const { return UserData::NoAds(); }

// With a level running the shop opens over it, and without a shop nothing happens; otherwise the
// menu switches to its shop page. The scroll comes last, after the shop has been brought up either
// way.
void NoAdCardCurrencyUIController::GoToShop() {
    ShopUIController* shop = ShopUIController::Instance();
    if (GameController::Instance()) {
        if (!shop) return;
        shop->Show();
    } else if (MenuShopPage* menu = MenuShopPage::Instance()) {
        menu->SelectShop();
    }
    if (shop) shop->ScrollToMonthCardpacksSection();
}

void NoAdCardCurrencyUIController::AddNoAdCardWithCurrencyEffect(int amount, engine::Vector2 position) {
    const AppController* app = AppController::Instance();
    if (app && app->HidePanelKeys()) return;
    if (PanelNoAdCard* panel = panelNoAdCard_.Get())
        Kvt::CurrencyEffectController::Instance().SpawnCurrency(amount, position, panel);
}

// Switches only the panel, the icon and the button's response to taps. The bar's own object, which
// OnCreated deactivated, keeps its state.
void NoAdCardCurrencyUIController::SetPanelShown(bool shown) {
    if (goPanel) goPanel->SetActive(shown);
    if (goIcon) goIcon->SetActive(shown);
    if (noAdCardButton) noAdCardButton->SetInteractable(shown);
}

}  // namespace Sticker::UI
