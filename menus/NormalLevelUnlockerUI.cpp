/*
 * Offers a card's level in return for a rewarded advertisement. InitializeUnlockerUI stores the
 * level and shows the button, and a click runs UnlockLevel. The callback given to ShowRewardedAd
 * then hides the button, unlocks the level and opens the card on the same object.
 */
#include "menus/NormalLevelUnlockerUI.h"

#include "engine/Resources.h"
#include "app/AppController.h"
#include "app/UserData.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "menus/BookUI.h"

namespace Sticker {

void NormalLevelUnlockerUI::OnCreated() {
    if (engine::Button* button = buttonUnlock.Get()) button->onClick.AddListener([this] { UnlockLevel(); }, this);
}

void NormalLevelUnlockerUI::OnRemoved() {
    if (engine::Button* button = buttonUnlock.Get()) button->onClick.RemoveAll(this);
}

void NormalLevelUnlockerUI::InitializeUnlockerUI(int level) {
    levelNumber = level;
    if (engine::Button* button = buttonUnlock.Get()) {
        button->gameObject().SetActive(true);
        button->SetInteractable(true);
    }
}

void NormalLevelUnlockerUI::UnlockLevel() {
    // No level has been given yet. ReadFields can set the number too, and a click then works
    // without InitializeUnlockerUI.
    if (levelNumber == -1) return;
    AppController* app = AppController::Instance();
    if (!app) {
        engine::Log::Warning("NormalLevelUnlockerUI: no advertisement gate in this scene");
        return;
    }
    // The level is copied at the click, so a later InitializeUnlockerUI does not change which one
    // is unlocked. The component is held by reference because it may be gone when the callback
    // runs.
    app->ShowRewardedAd("unlock_normal_rv", [self = engine::Ref<NormalLevelUnlockerUI>(this), level = levelNumber] {
        if (NormalLevelUnlockerUI* unlocker = self.Get()) {
            if (engine::Button* button = unlocker->buttonUnlock.Get()) button->gameObject().SetActive(false);
            if (NormalLevelsUnlocker* levels = NormalLevelsUnlocker::Instance()) levels->UnlockLevel(level);
            else engine::Log::Warning("NormalLevelUnlockerUI: no Normal-level unlocker in this scene");
            if (BookUI* card = unlocker->gameObject().GetComponent<BookUI>()) card->ForceUnlock();
        }
        // Returned whether or not the component still exists.
        return UserData::GetAccumulatedRewards("unlock_normal_rv");
    });
}

void NormalLevelUnlockerUI::ReadFields(engine::FieldReader& fields) {
    fields.Read("levelNumber", levelNumber);
    fields.ReadRef("buttonUnlock", buttonUnlock);
}

}  // namespace Sticker
