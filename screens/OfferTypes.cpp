/*
 * Enters eight screen types in the engine's type registry, each under its own kTypeName, so that
 * scene data can refer to them by that string.
 */
#include "screens/OfferTypes.h"

#include "engine/TypeRegistry.h"
#include "screens/AdBreakUIController.h"
#include "screens/KeypacksOfferPopupUI.h"
#include "screens/PopupOfferBundle.h"
#include "screens/PremiumChestPopupUIController.h"
#include "screens/PremiumConfirmationUIController.h"
#include "screens/RemoveAdsUIController.h"

namespace Sticker::UI {

void RegisterOfferTypes() {
    engine::TypeRegistry::Register<AdBreakUIController>(AdBreakUIController::kTypeName);
    engine::TypeRegistry::Register<KeypacksOfferPopupUI>(KeypacksOfferPopupUI::kTypeName);
    engine::TypeRegistry::Register<RemoveAdsUIController>(RemoveAdsUIController::kTypeName);
    engine::TypeRegistry::Register<PopupOfferBundle>(PopupOfferBundle::kTypeName);
    engine::TypeRegistry::Register<PremiumConfirmationUIController>(PremiumConfirmationUIController::kTypeName);
    // The premium chest is made of three separate scene types: the tile, the double button and the
    // popup. Each is looked up by its own name, so each needs its own entry.
    engine::TypeRegistry::Register<PremiumChestUI>(PremiumChestUI::kTypeName);
    engine::TypeRegistry::Register<DoublePrizeUIButton>(DoublePrizeUIButton::kTypeName);
    engine::TypeRegistry::Register<PremiumChestPopupUIController>(PremiumChestPopupUIController::kTypeName);
}

}  // namespace Sticker::UI
