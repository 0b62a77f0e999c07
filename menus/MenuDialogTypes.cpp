#include "menus/MenuDialogTypes.h"

#include "menus/ReplayUIController.h"

namespace Sticker {

void RegisterMenuDialogTypes() {
    ReplayUIController::RegisterTypes();
}

}  // namespace Sticker
