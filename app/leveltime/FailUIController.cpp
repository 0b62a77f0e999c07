/*
 * Offers a choice when the countdown has run out: watch a video for more time, or lose the level.
 * The video path adds the time, hides the popup and restarts the countdown only when the motion is
 * over; the cancel path wipes the stored progress and leaves for the menu. One flag, set as soon
 * as hiding begins, blocks both buttons and tells the countdown that the popup no longer holds it.
 */
#include "app/leveltime/FailUIController.h"

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/LevelSession.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "app/leveltime/PopupMotion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/kvt/Level.h"

namespace Sticker {

void FailUIController::RegisterTypes() { engine::TypeRegistry::Register<FailUIController>(kTypeName); }

bool FailUIController::IsOpen() {
    const FailUIController* popup = Instance();
    return popup && !popup->hiding_;
}

void FailUIController::GiveUpLevel() {
    LevelSession* level = LevelSession::Instance();
    // Saving is switched off before the stored data is reset, so that leaving the level cannot
    // write the old progress back. The reset also works without a running session, from the
    // selected mode and level.
    if (level) level->isAllowedToSave = false;
    if (const LevelMode* mode = LevelMode::FindById(Kvt::Level::SelectedType())) {
        const std::int64_t number = Kvt::Level::GetSelected(mode->id);
        UserData::ResetLevel(*mode, number);
        UserData::ResetLevelTime(*mode, number);
    }
    if (level) level->GoToMenu();
}

void FailUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("buttonVideo", buttonVideo);
    fields.ReadRef("buttonCancel", buttonCancel);
}

void FailUIController::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) return;
    PopupMotion::Conceal(window, imageOverlay);
    if (buttonVideo) buttonVideo->onClick.AddListener([this] { ButtonClick_Video(); }, this);
    if (buttonCancel) buttonCancel->onClick.AddListener([this] { ButtonClick_Canel(); }, this);
}

void FailUIController::OnStarted() {
    if (Instance() == this) Show();
}

void FailUIController::Show() { PopupMotion::Show(window, imageOverlay); }

void FailUIController::Hide(std::function<void()> cb) {
    // Set before the motion starts, not at its end: cb runs while the popup still exists, and the
    // STARTGAMETIME it may send is refused by GameTime as long as IsOpen is true.
    hiding_ = true;
    engine::Ref<FailUIController> self(this);
    PopupMotion::Hide(window, imageOverlay, {}, [self, cb] {
        if (cb) cb();
        if (self) engine::Destroy(self->gameObject());
    });
}

void FailUIController::ButtonClick_Video() {
    AppController* app = AppController::Instance();
    if (!app || hiding_) return;
    engine::Ref<FailUIController> self(this);
    app->ShowRewardedAd(kVideoPlacement, [self] {
        Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
        DataUpLoading::GetInstance().ConsumeOutputEvent(
            DataUpLoading::ConsumeOutputAeestType::prop_addtime, 1, UserData::Powerup(PowerupType::Clock),
            profile.LastGameLevelIndex(), profile.LastGameLevelMode(), DataUpLoading::ConsumeOutputSource::timeout_panel,
            DataUpLoading::ConsumeOutputEventType::output, DataUpLoading::ConsumeOutputAction::video_get);
        if (LevelSession* level = LevelSession::Instance()) level->isRevive = true;
        // The time must be added before the countdown restarts. The clock stands at 0 here, and a
        // tick at 0 would raise GAMEOVER again.
        Events::ADDGAMETIME().Invoke(Tuning::GetInstance().ClockAddTime);
        if (self) self->Hide([] { Events::STARTGAMETIME().Invoke(true); });
        return UserData::GetAccumulatedRewards(kVideoPlacement);
    });
}

void FailUIController::ButtonClick_Canel() {
    // Once a revive has begun to hide the popup, a late tap on cancel must not wipe the level.
    if (hiding_) return;
    GiveUpLevel();
}

}  // namespace Sticker
