#pragma once
// The no-ad card bar: its panel shows the stored no-ad card balance (less the cards still flying
// in), takes the fly-in of granted cards, shows a short tip bubble and leads to the shop's
// month-card section. The bar's object deactivates itself at creation; its operations still work
// while it is hidden (the fly-in finds its panel all the same).
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "foundation/kvt/PanelCurrency.h"
#include "foundation/vemo/SceneSingleton.h"
#include "screens/CurrencyTipBubble.h"

namespace Sticker::UI {

// The fly-in effect finds it by the id "NoAdCard".
class PanelNoAdCard : public Kvt::PanelCurrency {
public:
    static constexpr const char* kTypeName = "Sticker.UI.PanelNoAdCard";
    std::string Id() const override { return "NoAdCard"; }
    std::int64_t GetCurrentValue() const override;
};

class NoAdCardCurrencyUIController : public Vemo::SceneSingleton<NoAdCardCurrencyUIController>, public CurrencyTipBubble {
public:
    static constexpr const char* kTypeName = "Sticker.UI.NoAdCardCurrencyUIController";

    engine::Ref<engine::GameObject> goPanel, goIcon;
    engine::Ref<engine::Button> noAdCardButton;

    PanelNoAdCard* GetPanelNoAdCard() const { return panelNoAdCard_.Get(); }
    std::int64_t NoAdCardCount() const;
    // Opens the shop at its month-card section: over the level, or the menu's shop page.
    void GoToShop();
    // Flies `amount` card icons from a screen position to the panel; the caller grants the cards.
    void AddNoAdCardWithCurrencyEffect(int amount, engine::Vector2 position);
    // The panel always shows the stored balance, so there is nothing to show.
    void AddNoAdCardInstant(int) {}
    void ShowPanel() { SetPanelShown(true); }
    void HidePanel() { SetPanelShown(false); }

    void OnCreated() override;
    void OnStarted() override { ResetPopupBubbleTimer(); }
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void SetPanelShown(bool shown);
    engine::Ref<PanelNoAdCard> panelNoAdCard_;
};

}  // namespace Sticker::UI
