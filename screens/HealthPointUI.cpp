/*
 * Counts the hearts left in a level and plays the matching heart's animation. The level's events
 * drive it: they are subscribed to under this object as owner on start and dropped on removal.
 */
#include "screens/HealthPointUI.h"

#include "engine/Resources.h"
#include "foundation/kvt/KvtController.h"
#include "play/GameController.h"

namespace Sticker::UI {

void HealthPointUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rectBackgroundShadow", rectBackgroundShadow);
    fields.ReadRef("rectBackground", rectBackground);
    fields.ReadRefs("heartUIList", heartUIList);
}

void HealthPointUI::OnCreated() { healthPoint_ = maxHealthPoint; }

void HealthPointUI::OnStarted() {
    GameController* level = GameController::Instance();
    if (!level) return;
    level->onIncorrectPeel.Add([this] { DecreaseHealthPoint(); }, this);
    level->onRevived.Add([this] { IncreaseToFullHealthPoint(); }, this);
}

void HealthPointUI::OnRemoved() {
    if (GameController* level = GameController::Instance()) {
        level->onIncorrectPeel.RemoveAll(this);
        level->onRevived.RemoveAll(this);
    }
}

HeartUI* HealthPointUI::Heart(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= heartUIList.size()) return nullptr;
    return heartUIList[static_cast<std::size_t>(index)].Get();
}

void HealthPointUI::DecreaseHealthPoint() {
    if (healthPoint_ <= 0) return;
    --healthPoint_;
    // The count is lowered first, so it is also the index of the heart just lost: from 3 to 2
    // empties heart 2, and from 1 to 0 empties heart 0.
    HeartUI* heart = Heart(healthPoint_);
    if (healthPoint_ > 0) {
        if (heart) heart->EmptyHeartAnimation({});
        return;
    }
    // The last heart: nothing more may happen on the board while it shakes.
    if (Kvt::KvtController* kvt = Kvt::KvtController::Instance()) kvt->DisableInput();
    auto lose = [] {
        if (GameController* level = GameController::Instance()) level->OnLose();
    };
    if (heart) heart->EmptyHeartAnimation(lose);
    else lose();
}

void HealthPointUI::IncreaseHealthPoint() {
    if (healthPoint_ >= maxHealthPoint) return;
    // Before the increment the count is the index of the first empty heart. The count rises even
    // if that heart is missing, which lets IncreaseToFullHealthPoint end its loop.
    if (HeartUI* heart = Heart(healthPoint_)) heart->FillHeartAnimation();
    ++healthPoint_;
}

void HealthPointUI::IncreaseToFullHealthPoint() {
    while (healthPoint_ < maxHealthPoint) IncreaseHealthPoint();
}

}  // namespace Sticker::UI
