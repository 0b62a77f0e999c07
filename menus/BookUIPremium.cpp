/*
 * Runs the placed card of a premium level, which is opened with keys. Initialize reads the lock
 * from UserData; a tap on an open card fires onSelect, while a locked one asks for confirmation
 * through the hooks shared with BookUICell. Confirming leads to UnlockWithKeys, which either opens
 * the key-pack offer or records the unlock, takes the keys and redraws a frame later.
 */
#include "menus/BookUIPremium.h"

#include <algorithm>
#include <cstdint>

#include "engine/Resources.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/Log.h"
#include "menus/BookUICell.h"
#include "menus/MenuText.h"

namespace Sticker {

using MenuText::Format1;
using MenuText::Lang;

const LevelMode& BookUIPremium::LevelMode() const { return Sticker::LevelMode::Premium; }

void BookUIPremium::OnCreated() {
    BookUI::OnCreated();
    if (isComingSoon && keyAmountText) keyAmountText->text = Lang("ComingSoon");
    SetButtonDirect(true);
    if (isComingSoon) Show(imageLockOverlay, true);
}

void BookUIPremium::OnFrame() {
    if (!IsLocked) BookUI::OnFrame();
}

void BookUIPremium::Initialize() {
    if (!metadata) return;
    useCustomIsLocked = true;
    IsLocked = !UserData::IsPremiumLevelUnlocked(LevelNumber());
    Show(imageLockOverlay, IsLocked);
    BookUI::Initialize();
}

void BookUIPremium::UpdateUI() {
    BookUI::UpdateUI();
    // A coming-soon card keeps the label OnCreated gave it; otherwise a price of 5 reads as 5
    // followed by the sprite.
    if (metadata && !isComingSoon && keyAmountText) keyAmountText->text = Format1("{0} <sprite=0/>", std::to_string(metadata->keyUnlockPrice));
}

void BookUIPremium::ButtonSelect_OnClick() {
    if (!metadata) return;
    if (isComingSoon) {
        Show(imageLockOverlay, true);
    } else if (IsLocked) {
        const std::string label = Format1("{0} <size=93%><sprite=0/>", std::to_string(metadata->keyUnlockPrice));
        BookUICell::Hooks& hooks = BookUICell::RunHooks();
        if (hooks.premiumConfirmation)
            hooks.premiumConfirmation(Lang(metadata->title), "PremiumConfirmationInfo", label, [self = engine::Ref<BookUIPremium>(this)] {
                // The confirmation may outlive this card, so the callback looks it up through the
                // Ref and does nothing if it is gone.
                if (BookUIPremium* card = self.Get()) card->UnlockWithKeys();
            });
        else engine::Log::Warning("BookUIPremium: no premium confirmation in this scene");
    } else {
        onSelect.Invoke(LevelNumber());
    }
}

void BookUIPremium::UnlockWithKeys() {
    if (!metadata) return;
    const int level = LevelNumber();
    const std::int64_t price = metadata->keyUnlockPrice;
    if (UserData::Keys() < price) {
        // With a price of 5 and 3 keys held, 2 are missing. The offer takes an int, so the 64-bit
        // amount is capped at 1,000,000,000 before the cast.
        const std::int64_t missing = price - UserData::Keys();
        if (KeypacksOfferPopupUI* offer = KeypacksOfferPopupUI::Instance()) offer->Show(static_cast<int>(std::min<std::int64_t>(missing, 1'000'000'000)));
        else engine::Log::Warning("BookUIPremium: no key-pack offer in this scene");
        return;
    }
    if (auto& hide = BookUICell::RunHooks().hidePremiumConfirmation) hide();
    UserData::UnlockPremiumLevel(level);
    UserData::ConsumeKeys(price, false, true);
    // Reads the stored state again rather than assuming the unlock, so the card shows what
    // UserData holds.
    IsLocked = !UserData::IsPremiumLevelUnlocked(level);
    StartRoutine(UpdateNextFrame());
}

engine::Routine BookUIPremium::UpdateNextFrame() {
    co_await engine::NextFrame();
    UpdateUI();
}

void BookUIPremium::ReadFields(engine::FieldReader& fields) {
    BookUI::ReadFields(fields);
    fields.ReadRef("keyAmountText", keyAmountText);
    fields.Read("isComingSoon", isComingSoon);
}

}  // namespace Sticker
