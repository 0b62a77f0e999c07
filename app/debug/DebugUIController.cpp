/*
 * Binds a cheat popup and its entry button to the running game. The entry object shows its window
 * at start or on OPENGM, and its button opens the popup, whose buttons are bound by index through
 * one table of field names and member functions. The cheats go through shared singletons and
 * events, so counters and countdown react by their ordinary subscriptions. The debug flag is asked
 * again at each cheat, so a panel left on screen does nothing once the flag is off.
 */
#include "app/debug/DebugUIController.h"

#include "app/debug/ClickCounter.h"

#include "app/Events.h"
#include "app/GeneralManager.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelSession.h"
#include "app/UserData.h"
#include "app/leveltime/GameTime.h"
#include "app/leveltime/PopupMotion.h"
#include "app/storage/StorageMgr.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "sdk/SDKConfig.h"

namespace Sticker {

namespace {

using Handler = void (DebugUI::*)();
// Row i ties three things together: the field name that ReadFields looks up, the slot buttons_[i],
// and the handler that OnCreated binds to it. A new button needs a row here and a higher kButtons;
// raising only the count still compiles and leaves a last row with a null name and a null handler.
const std::array<std::pair<const char*, Handler>, DebugUI::kButtons>& Handlers() {
    static const std::array<std::pair<const char*, Handler>, DebugUI::kButtons> handlers{{
        {"Button_Stroage", &DebugUI::Button_Stroage},
        {"Button_Key", &DebugUI::Button_Key},
        {"Button_Hint", &DebugUI::Button_Hint},
        {"Button_Compress", &DebugUI::Button_Compress},
        {"Button_Clock", &DebugUI::Button_Clock},
        {"Button_PartComplate", &DebugUI::Button_PartComplate},
        {"Button_AllPartComplate", &DebugUI::Button_AllPartComplate},
        {"Button_OneComplate", &DebugUI::Button_OneComplate},
        {"Button_SubGameTime5", &DebugUI::Button_SubGameTime5},
        {"Button_SubGameTime1", &DebugUI::Button_SubGameTime1},
        {"Button_ClearEnergy", &DebugUI::Button_ClearEnergy},
        {"Button_OpenLog", &DebugUI::Button_OpenLog},
    }};
    return handlers;
}

// Goes out as a negative ADDGAMETIME, which GameTime clamps at zero: with 200 s left, taking 300
// leaves 0, and the next tick of a running countdown ends the level. Without a GameTime nothing is
// sent.
void SubtractTime(int seconds) {
    if (GameTime::Instance()) Events::ADDGAMETIME().Invoke(-seconds);
}
}  // namespace

void DebugUIController::RegisterTypes() {
    engine::TypeRegistry::Register<DebugUIController>(kTypeName);
    engine::TypeRegistry::Register<DebugUI>(DebugUI::kTypeName);
    engine::TypeRegistry::Register<ClickCounter>(ClickCounter::kTypeName);
}

// ---- the entry

void DebugUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("debugPop", debugPop);
    fields.ReadRef("buttonShow", buttonShow);
}

void DebugUIController::OnCreated() {
    // The trailing this is the owner key that OnRemoved passes to RemoveAll; the lambda holds a
    // raw pointer, so the entry must go before the object does.
    Events::OPENGM().Add([this] { ShowGM(); }, this);
    if (buttonShow) buttonShow->onClick.AddListener([this] { Button_Show(); }, this);
}

void DebugUIController::OnRemoved() { Events::OPENGM().RemoveAll(this); }

void DebugUIController::OnStarted() {
    // Sets the window either way, so its state in the scene does not matter. Both flags are needed
    // here, while ShowGM asks for the debug flag alone.
    if (window) window->SetActive(TiravoSDK::SDKConfig::IsLog && GeneralManager::IsDebug());
}

void DebugUIController::ShowGM() {
    if (!GeneralManager::IsDebug()) return;
    if (window) window->SetActive(true);
}

void DebugUIController::Button_Show() {
    if (GeneralManager::IsDebug() && debugPop) debugPop->Show();
}

// ---- the popup

void DebugUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("window", window);
    fields.ReadRef("imageOverlay", imageOverlay);
    for (std::size_t i = 0; i < kButtons; ++i) fields.ReadRef(Handlers()[i].first, buttons_[i]);
}

void DebugUI::OnCreated() {
    PopupMotion::Conceal(window, imageOverlay);
    for (std::size_t i = 0; i < kButtons; ++i) {
        const Handler h = Handlers()[i].second;
        if (buttons_[i]) buttons_[i]->onClick.AddListener([this, h] { (this->*h)(); }, this);
    }
}

void DebugUI::Show() {
    if (GeneralManager::IsDebug()) PopupMotion::Show(window, imageOverlay);
}

// Asks for no debug flag, so an open popup can still be closed after the flag goes off.
void DebugUI::Hide() { PopupMotion::Hide(window, imageOverlay, {}, nullptr); }

void DebugUI::Button_Stroage() {
    if (GeneralManager::IsDebug()) StorageMgr::Instance().Flash();
}
void DebugUI::Button_Key() {
    if (GeneralManager::IsDebug()) UserData::AddKeys(kDebugAmount, false, true);
}
void DebugUI::Button_Hint() {
    if (GeneralManager::IsDebug()) UserData::AddPowerup(PowerupType::Hint, kDebugAmount);
}
void DebugUI::Button_Compress() {
    if (GeneralManager::IsDebug()) UserData::AddPowerup(PowerupType::Compass, kDebugAmount);
}
void DebugUI::Button_Clock() {
    if (GeneralManager::IsDebug()) UserData::AddPowerup(PowerupType::Clock, kDebugAmount);
}

void DebugUI::Button_OneComplate() {
    if (LevelSession* level = LevelSession::Instance(); level && GeneralManager::IsDebug()) level->DebugCheatSpawnOne();
}
void DebugUI::Button_PartComplate() {
    if (LevelSession* level = LevelSession::Instance(); level && GeneralManager::IsDebug()) level->DebugCheatSpawnThree();
}
void DebugUI::Button_AllPartComplate() {
    if (LevelSession* level = LevelSession::Instance(); level && GeneralManager::IsDebug()) level->DebugCheatSpawnAll();
}

void DebugUI::Button_SubGameTime5() {
    if (GeneralManager::IsDebug()) SubtractTime(300);
}
void DebugUI::Button_SubGameTime1() {
    if (GeneralManager::IsDebug()) SubtractTime(60);
}

// The profile is written first because the listeners read the count back from it. ENERGYUPDATE
// with true redraws the counter even when EnergyTime's BChangeUI is false; ENERGYREFLASH respects
// that switch.
void DebugUI::Button_ClearEnergy() {
    if (!GeneralManager::IsDebug()) return;
    Glimmerfold_UserProfile::GetInstance().SetNowEnergyNum(0);
    Events::ENERGYUPDATE().Invoke(true);
    Events::ENERGYREFLASH().Invoke();
}

void DebugUI::Button_OpenLog() {
    if (GeneralManager::IsDebug()) engine::Log::SetEnabled(true);
}

}  // namespace Sticker
