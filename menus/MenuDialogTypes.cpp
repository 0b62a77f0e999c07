/*
 * Registers the component types of the menu's dialogs in one call. Each controller names its own
 * types in its RegisterTypes, so this function only lists the controllers, and another dialog
 * joins by adding its call here.
 */
#include "menus/MenuDialogTypes.h"

#include "foundation/framework/LanguageManager.h"
#include "menus/CollectionSetUIController.h"
#include "menus/DailyRewardUIController.h"
#include "menus/InviteUIController.h"
#include "menus/MessageUIController.h"
#include "menus/ReplayUIController.h"
#include "menus/SettingsUIController.h"
#include "menus/WelfareUIController.h"

namespace Sticker {

void RegisterMenuDialogTypes() {
    TiravoFramework::RegisterLanguageTypes();  // the dialogs' labels
    CollectionSetUIController::RegisterTypes();
    DailyRewardUIController::RegisterTypes();
    MessageUIController::RegisterTypes();
    ReplayUIController::RegisterTypes();
    SettingsUIController::RegisterTypes();
    InviteUIController::RegisterTypes();
    WelfareUIController::RegisterTypes();
}

}  // namespace Sticker
