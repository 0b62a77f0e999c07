#pragma once
// The key counter that the level's display and the menus share: its panel shows the key count,
// which runs ahead of the stored balance while keys fly in; a tip bubble beside it hides after 3 s.
#include <cstdint>
#include <string>

#include "app/LevelScreens.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kvt/PanelCurrency.h"
#include "screens/CurrencyTipBubble.h"

namespace Sticker::UI {

// The key panel: the fly-in effect finds it by the id "Key"; it shows the counter's key count.
class PanelKey : public Kvt::PanelCurrency {
public:
    static constexpr const char* kTypeName = "Sticker.UI.PanelKey";
    std::string Id() const override { return "Key"; }
    std::int64_t GetCurrentValue() const override;
};

class KeyCurrencyUIController : public Sticker::KeyCurrencyUIController, public CurrencyTipBubble {
public:
    static constexpr const char* kTypeName = "Sticker.KeyCurrencyUIController";

    static KeyCurrencyUIController* Instance() {
        return dynamic_cast<KeyCurrencyUIController*>(Sticker::KeyCurrencyUIController::Instance());
    }

    engine::Ref<engine::GameObject> goPanel, goIcon;
    engine::Ref<engine::Button> keyButton;

    PanelKey* GetPanelKey() const { return panelKey_.Get(); }
    // The stored balance again (after keys were added or spent).
    void FetchPrefs();
    void AddKeyInstant(int amount) { KeyCount += amount; }
    void ShowPanel();
    void HidePanel();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

protected:
    void FlyKeys(int amount, engine::Vector2 position) override;

private:
    void SetPanelShown(bool shown);
    engine::Ref<PanelKey> panelKey_;
};

}  // namespace Sticker::UI
