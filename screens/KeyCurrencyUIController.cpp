/*
 * Keeps an on-screen key count in step with the stored balance and sends key fly-ins to the panel
 * on the same object. FetchPrefs copies the balance at start and after keys are added or spent,
 * and the panel reads that copy, not the store. The frame update only runs the tip bubble's timer.
 */
#include "screens/KeyCurrencyUIController.h"

#include <algorithm>
#include <limits>

#include "app/UserData.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "foundation/kvt/CurrencyEffectController.h"

namespace Sticker::UI {

// Looks the counter up on its own object at each call, so panel and counter must sit on one
// object; without a counter it reads 0.
std::int64_t PanelKey::GetCurrentValue() const {
    const auto* counter = gameObject().GetComponent<Sticker::KeyCurrencyUIController>();
    return counter ? counter->KeyCount : 0;
}

void KeyCurrencyUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rectBubble", rectBubble);
    fields.ReadRef("goPanel", goPanel);
    fields.ReadRef("goIcon", goIcon);
    fields.ReadRef("keyButton", keyButton);
}

void KeyCurrencyUIController::OnCreated() {
    Sticker::KeyCurrencyUIController::OnCreated();
    panelKey_ = engine::Ref<PanelKey>(gameObject().GetComponent<PanelKey>());
    ConcealBubble();
}

void KeyCurrencyUIController::OnStarted() {
    bubblePopupTimer = kBubbleSeconds;
    FetchPrefs();
    UserData::onKeysAdded().Add([this] { FetchPrefs(); }, this);
    UserData::onKeysReduced().Add([this] { FetchPrefs(); }, this);

}

// The listeners hold a bare this, so they must go before the object does; RemoveAll finds them by
// the owner passed to Add.
void KeyCurrencyUIController::OnRemoved() {
    UserData::onKeysAdded().RemoveAll(this);
    UserData::onKeysReduced().RemoveAll(this);
    Sticker::KeyCurrencyUIController::OnRemoved();
}

// Overwrites KeyCount, dropping whatever AddKeyInstant had put on top. A balance of 3,000,000,000
// would show as 2,147,483,647 instead of wrapping.
void KeyCurrencyUIController::FetchPrefs() {
    // Balances stay within 32 bits (UserData keeps them there).
    KeyCount = static_cast<int>(std::clamp<std::int64_t>(UserData::Keys(), std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
}

void KeyCurrencyUIController::OnFrame() { UpdateBubble(engine::Time::deltaTime()); }

void KeyCurrencyUIController::SetPanelShown(bool shown) {
    if (goPanel) goPanel->SetActive(shown);
    if (goIcon) goIcon->SetActive(shown);
    if (keyButton) keyButton->SetInteractable(shown);
}

void KeyCurrencyUIController::ShowPanel() { SetPanelShown(true); }
void KeyCurrencyUIController::HidePanel() { SetPanelShown(false); }

void KeyCurrencyUIController::FlyKeys(int amount, engine::Vector2 position) {
    if (PanelKey* panel = panelKey_.Get())
        Kvt::CurrencyEffectController::Instance().SpawnCurrency(amount, position, panel, false, "", {}, {}, {}, {}, 1, 0);
}

}  // namespace Sticker::UI
