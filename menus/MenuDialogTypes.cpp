#include "menus/MenuDialogTypes.h"

#include "menus/CollectionSetUIController.h"
#include "menus/DailyRewardUIController.h"
#include "menus/MessageUIController.h"
#include "menus/ReplayUIController.h"
#include "menus/SettingsUIController.h"

namespace Sticker {

void RegisterMenuDialogTypes() {
    CollectionSetUIController::RegisterTypes();
    DailyRewardUIController::RegisterTypes();
    MessageUIController::RegisterTypes();
    ReplayUIController::RegisterTypes();
    SettingsUIController::RegisterTypes();
}

}  // namespace Sticker
