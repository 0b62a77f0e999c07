/*
 * Runs the placed card of a Hard level. Initialize takes the lock and its requirement text from
 * one CardRules answer, so the two agree, before BookUI sets up the card. A tap then leads to the
 * replay dialog or to HardModeController.
 */
#include "menus/BookUIHardMode.h"

#include "engine/Resources.h"
#include "app/LevelMode.h"
#include "app/UserData.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "menus/CardRules.h"

namespace Sticker {

const LevelMode& BookUIHardMode::LevelMode() const { return Sticker::LevelMode::Hard; }

void BookUIHardMode::OnCreated() {
    BookUI::OnCreated();
    useCustomIsLocked = true;
    levelNumber = LevelNumber();
}

void BookUIHardMode::OnFrame() {
    // A locked card skips BookUI's per-frame work.
    if (!IsLocked) BookUI::OnFrame();
}

void BookUIHardMode::Initialize() {
    if (!metadata) return;
    const CardRules::HardLock lock = CardRules::HardLevelLock(levelNumber, "BookUIHardMode");
    if (textRequirement) {
        textRequirement->text = lock.requirement;
        textRequirement->gameObject().SetActive(lock.locked);
    }
    IsLocked = lock.locked;
    Show(imageLockOverlay, IsLocked);
    BookUI::Initialize();
}

void BookUIHardMode::ButtonSelect_OnClick() {
    if (!metadata) return;
    // A completed level offers a replay instead of starting at once. Any other goes to the
    // controller, and without an instance the tap does nothing.
    if (UserData::IsLevelCompleted(Sticker::LevelMode::Hard, levelNumber)) CardRules::OpenReplay(Sticker::LevelMode::Hard, levelNumber, "BookUIHardMode");
    else if (HardModeController* hard = HardModeController::Instance()) hard->Play(levelNumber);
}

void BookUIHardMode::ReadFields(engine::FieldReader& fields) {
    BookUI::ReadFields(fields);
    fields.ReadRef("textRequirement", textRequirement);
}

}  // namespace Sticker
