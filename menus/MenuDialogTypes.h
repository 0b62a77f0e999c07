#pragma once
// The component names of the menu's dialogs and popups (replay, collection set, settings, daily
// reward, message); part of RegisterMenuTypes.
namespace Sticker {

void RegisterMenuDialogTypes();

}  // namespace Sticker
