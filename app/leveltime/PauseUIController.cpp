/*
 * Stops the level while the player looks at the pause window, and starts it again once the window
 * has gone. Open makes the popup, OnCreated hides its parts, binds the buttons and pauses, and
 * OnStarted adjusts the layout and calls Show. Hide plays the closing motion, resumes the level if
 * asked to, and destroys the popup. Pausing and resuming go through the level session when there
 * is one and through STARTGAMETIME otherwise, so the two sides have to be changed together.
 */
#include "app/leveltime/PauseUIController.h"

#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/LevelSession.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "app/leveltime/GameTime.h"
#include "app/leveltime/PopupMotion.h"
#include "app/leveltime/SettingToggles.h"
#include "engine/ui/Image.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/KvtPopups.h"
#include "foundation/kvt/Level.h"
#include "sdk/TQSDKManager.h"

namespace Sticker {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
void Bind(const engine::Ref<engine::Button>& button, PauseUIController* popup, void (PauseUIController::*handler)()) {
    if (button) button->onClick.AddListener([popup, handler] { (popup->*handler)(); }, popup);
}
// In both cases OnStarted hides the heart and moves the home button's content to (0, 4).
bool InDailyOrPreview() {
    return Tuning::GetInstance().IsPreview || Kvt::Level::SelectedType() == LevelMode::Daily.id;
}
}  // namespace

void PauseUIController::RegisterTypes() { engine::TypeRegistry::Register<PauseUIController>(kTypeName); }

// A second call while a popup is open returns that popup, so the level is not paused twice. The
// result is null when the canvas or the template is not found, or when the copy has no such
// component.
PauseUIController* PauseUIController::Open() {
    if (PauseUIController* open = Instance()) return open;
    engine::Log::Info("Show PauseUIController");
    engine::GameObject* popup = PopupMotion::OpenUnderCanvas(kTemplate);
    return popup ? popup->GetComponent<PauseUIController>() : nullptr;
}

void PauseUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("iconToggleSoundOn", iconToggleSoundOn);
    fields.ReadRef("iconToggleSoundOff", iconToggleSoundOff);
    fields.ReadRef("iconToggleHapticOn", iconToggleHapticOn);
    fields.ReadRef("iconToggleHapticOff", iconToggleHapticOff);
    fields.ReadRef("iconToggleAnimationOn", iconToggleAnimationOn);
    fields.ReadRef("iconToggleAnimationOff", iconToggleAnimationOff);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("heartObject", heartObject);
    fields.ReadRef("homeRectTransform", homeRectTransform);
    fields.ReadRef("welfareNotificationObject", welfareNotificationObject);
    fields.ReadRef("welfareObject", welfareObject);
    fields.ReadRef("newButtonParentRectTransform", newButtonParentRectTransform);
    fields.ReadRef("backHomeRectTransform", backHomeRectTransform);
    fields.ReadRef("goOnRectTransform", goOnRectTransform);
    fields.ReadRef("buttonHome", buttonHome);
    fields.ReadRef("buttonGoOn", buttonGoOn);
    fields.ReadRef("buttonWelfare", buttonWelfare);
    fields.ReadRef("buttonSound", buttonSound);
    fields.ReadRef("buttonHaptic", buttonHaptic);
    fields.ReadRef("buttonAnimation", buttonAnimation);
}

void PauseUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // A duplicate stops here, before it binds a button or pauses the level; OnStarted makes the
    // same test.
    if (Instance() != this) return;
    PopupMotion::Conceal(window, imageOverlay);
    SetShown(welfareObject, false);
    // Only the height is forced to -62; each button keeps the x of its template. The parent below
    // likewise keeps its width and gets a height of 200.
    for (auto* rect : {backHomeRectTransform.Get(), goOnRectTransform.Get()})
        if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, -62});
    if (newButtonParentRectTransform)
        newButtonParentRectTransform->SetSizeDelta({newButtonParentRectTransform->sizeDelta().x, 200});
    // The mark shows for state 1 alone; any other value hides it.
    SetShown(welfareNotificationObject, Glimmerfold_UserProfile::GetInstance().TotalInviteState() == 1);
    // Close and go on do the same thing: both hide the popup and resume the level afterwards.
    for (auto* button : {buttonClose.Get(), buttonGoOn.Get()})
        if (button) button->onClick.AddListener([this] { Hide(true); }, this);
    Bind(buttonHome, this, &PauseUIController::Button_Home);
    Bind(buttonWelfare, this, &PauseUIController::Button_Welfare);
    Bind(buttonSound, this, &PauseUIController::ToggleSound);
    Bind(buttonHaptic, this, &PauseUIController::ToggleHaptic);
    Bind(buttonAnimation, this, &PauseUIController::ToggleAnimation);
    // The session is paused here, at creation, so the level is already stopped before OnStarted
    // shows the window.
    if (LevelSession* level = LevelSession::Instance()) level->PauseInVideo();
    else Events::STARTGAMETIME().Invoke(false);
}

void PauseUIController::OnStarted() {
    if (Instance() != this) return;
    if (InDailyOrPreview()) {
        if (homeRectTransform) homeRectTransform->SetAnchoredPosition({0, 4});
        SetShown(heartObject, false);
    }
    Show();
}

void PauseUIController::Show() {
    // The ad is requested before the window starts to move, and no result of it is used here.
    TiravoSDK::TQSDKManager::Instance().ShowInters({}, "");
    RefreshIcons();
    PopupMotion::Show(window, imageOverlay, buttonClose);
}

// The struct is filled by position and all six members have one type, so a swapped pair would
// still compile and show the wrong icon. Keep the order of SettingToggles::Icons: on before off,
// for sound, haptic and animation.
SettingToggles::Icons PauseUIController::Icons() const {
    return {iconToggleSoundOn, iconToggleSoundOff, iconToggleHapticOn, iconToggleHapticOff, iconToggleAnimationOn,
            iconToggleAnimationOff};
}

void PauseUIController::RefreshIcons() { SettingToggles::Refresh(Icons()); }
void PauseUIController::ToggleSound() { SettingToggles::ToggleSound(Icons()); }
void PauseUIController::ToggleHaptic() { SettingToggles::ToggleHaptic(Icons()); }
void PauseUIController::ToggleAnimation() { SettingToggles::ToggleAnimation(Icons()); }

// Stores the remaining time under the selected mode and that mode's selected level, then leaves
// for the menu. The time is read first because the countdown belongs to the level scene being
// left. With an unknown mode id nothing is stored, but the exit still happens. The level is not
// resumed on this path.
void PauseUIController::Button_Home() {
    if (GameTime* time = GameTime::Instance()) {
        const LevelMode* mode = LevelMode::FindById(Kvt::Level::SelectedType());
        if (mode) UserData::SaveLevelTime(*mode, Kvt::Level::GetSelected(mode->id), time->CurrentGameTime());
        engine::Log::Info("Exit Game NowSubTime:" + std::to_string(time->CurrentGameTime()));
    }
    if (LevelSession* level = LevelSession::Instance()) level->GoToMenu();
}

void PauseUIController::Button_Welfare() {
    // Passing false keeps the level paused while this popup closes; resuming is left to the
    // callback given to the welfare window.
    Hide(false);
    Kvt::KvtController* game = Kvt::KvtController::Instance();
    Kvt::WelfarePopup* welfare = game ? game->CreateWelfareUI() : nullptr;
    if (!welfare) return;
    // The callback captures nothing of this popup, which is destroyed by its own Hide, and looks
    // the session up only when it runs.
    welfare->Init([] {
        if (LevelSession* level = LevelSession::Instance()) level->UnPauseInVideo();
        else Events::STARTGAMETIME().Invoke(true);
    });
}

// Despite its name, the flag does not resume at once: true resumes the level when the overlay has
// faded out, 0.25 s later, or straight away if there is no overlay.
void PauseUIController::Hide(bool immeditUnpause) {
    // The popup may be gone before the fade ends. Only the destruction depends on it, so the level
    // is resumed either way.
    engine::Ref<PauseUIController> self(this);
    PopupMotion::Hide(window, imageOverlay, buttonClose, [self, immeditUnpause] {
        if (immeditUnpause) {
            if (LevelSession* level = LevelSession::Instance()) level->UnPauseInVideo();
            else Events::STARTGAMETIME().Invoke(true);
        }
        if (self) engine::Destroy(self->gameObject());
    });
}

}  // namespace Sticker
