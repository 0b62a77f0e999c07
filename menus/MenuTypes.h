#pragma once
// The menus' component names for scene and popup templates ("Scenes/Menu.json" and the menu's
// cards and popups).
namespace Sticker {

void RegisterMenuTypes();

}  // namespace Sticker
