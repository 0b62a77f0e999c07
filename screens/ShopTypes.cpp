// The shop's types for the scene data.
#include "engine/TypeRegistry.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/DailyKeyChestPopupUIController.h"
#include "screens/FreeKeysPanel.h"
#include "screens/NoAdCardCurrencyUIController.h"
#include "screens/RewardPopupUIForSelfController.h"
#include "screens/ShopDailyChestUI.h"
#include "screens/ShopMonthCardUIController.h"
#include "screens/ShopUIController.h"
#include "screens/ShopVideoUI.h"
#include "screens/ShopWindowUI.h"

namespace Sticker::UI {

// Each type goes in under its own kTypeName, the same constant its class declares, so a new shop
// component needs a line here as well as its header.
void RegisterShopTypes() {
    using engine::TypeRegistry;
    // The tiles' shines, for a menu scene without the level's types.
    TypeRegistry::Register<ImageShineEffect>(ImageShineEffect::kTypeName);
    TypeRegistry::Register<ShopWindowUI>(ShopWindowUI::kTypeName);
    TypeRegistry::Register<ShopUIController>(ShopUIController::kTypeName);
    // The tile and the month card look each other up on their shared object: the tile's Setup
    // refreshes the card, and the card takes no press without its tile. A scene object that
    // carries both therefore needs this registration and the one for ShopMonthCardUIController
    // below.
    TypeRegistry::Register<ShopProductTileUI>(ShopProductTileUI::kTypeName);
    TypeRegistry::Register<ShopDailyChestUI>(ShopDailyChestUI::kTypeName);
    TypeRegistry::Register<DailyKeyChestPopupUIController>(DailyKeyChestPopupUIController::kTypeName);
    TypeRegistry::Register<ShopVideoUI>(ShopVideoUI::kTypeName);
    TypeRegistry::Register<FreeKeysPanel>(FreeKeysPanel::kTypeName);
    TypeRegistry::Register<ShopMonthCardUIController>(ShopMonthCardUIController::kTypeName);
    TypeRegistry::Register<NoAdCardCurrencyUIController>(NoAdCardCurrencyUIController::kTypeName);
    TypeRegistry::Register<PanelNoAdCard>(PanelNoAdCard::kTypeName);
    TypeRegistry::Register<RewardPopupUIForSelfController>(RewardPopupUIForSelfController::kTypeName);
}

}  // namespace Sticker::UI
