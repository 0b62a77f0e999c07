#pragma once
// The boot scene: the objects that live for the whole run (the start-up object, the game base,
// the orientation policy, the root controller and the loading screen), from the templates
// "Scenes/Boot" and "UI/LoadingScreen". Register it as the scene that the program loads first:
//
//   engine::SceneManager::Register("Boot", Sticker::BuildBootScene);
//   engine::SceneManager::LoadScene("Boot");
#include "engine/Scene.h"

namespace Sticker {

// Makes the component types of the boot scene known to templates (idempotent).
void RegisterBootTypes();

// Builds the boot scene into `scene` (the scene being loaded): installs the game base's host,
// creates the objects and binds the game base's secure-prefs-initialised event to the root
// controller before the game base starts.
void BuildBootScene(engine::Scene& scene);

}  // namespace Sticker
