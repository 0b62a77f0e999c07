#pragma once
// How the menu's dialogs enter a level: the main menu plays and previews levels (it stores the
// last opened mode and level first), and registers itself here while it exists, so the replay
// dialog and the collection set popup can reach it without knowing its class. With no menu
// registered the dialogs log and stay where they are.
#include "app/LevelMode.h"

namespace Sticker {

class MenuLevelEntry {
public:
    virtual ~MenuLevelEntry() = default;
    // Selects the level and changes the scene "Menu" to "Game"; the energy check is the caller's.
    virtual void Play(const LevelMode& levelMode, int level) = 0;
    // Opens a completed level in preview mode; with shouldDownloadImageOnInit the preview saves
    // the finished picture to the gallery once it is set up.
    virtual void Preview(const LevelMode& levelMode, int level, bool shouldDownloadImageOnInit) = 0;

    // What Play does underneath: the level selected, then the scene "Menu" changed to "Game".
    static void SelectAndLoad(const LevelMode& levelMode, int level);

    // The main menu registered in this run, or null.
    static MenuLevelEntry* Current();
    // The main menu registers itself when it is made and passes null when it goes.
    static void SetCurrent(MenuLevelEntry* entry);
};

}  // namespace Sticker
