#pragma once
// The placed card of a premium level: bought once with keys through the premium confirmation,
// then raised like a plain card.
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "menus/BookUI.h"

namespace Sticker {

class BookUIPremium : public BookUI {
public:
    static constexpr const char* kTypeName = "Sticker.BookUIPremium";

    engine::Ref<engine::Text> keyAmountText;
    bool isComingSoon = false;

    const Sticker::LevelMode& LevelMode() const override;
    void ButtonSelect_OnClick() override;
    void Initialize() override;
    void UpdateUI() override;
    // The confirmation's purchase: too few keys opens the key-pack offer for the shortfall.
    void UnlockWithKeys();

    void OnCreated() override;
    void OnFrame() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine UpdateNextFrame();
};

}  // namespace Sticker
