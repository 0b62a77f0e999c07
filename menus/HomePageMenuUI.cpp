/*
 * Remembers what the menu opened last and clears the Hard page's notification. The home sub-tab
 * goes to stored preferences, while the level and the Normal list's mode share one run-local
 * record, so they are static and need no live component.
 */
#include "menus/HomePageMenuUI.h"

#include "app/AppController.h"
#include "app/meta/HardModeController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "foundation/vemo/SecurePrefs.h"

namespace Sticker {
namespace {
struct LastOpened {
    int level = 0;
    std::string normalPageMode = "main";
};
LastOpened& Run() { return engine::Engine::Current().RunLocal<LastOpened>(); }
}  // namespace

std::string HomePageMenuUI::LastOpenedLevelModeId() {
    // A missing key and a stored empty string both end as "main".
    std::string id = Vemo::SecurePrefs::HasKey(kLastLevelModeKey) ? Vemo::SecurePrefs::GetString(kLastLevelModeKey) : "";
    return id.empty() ? "main" : id;
}

void HomePageMenuUI::SetLastOpenedLevelModeId(std::string_view levelModeId) { Vemo::SecurePrefs::SetString(kLastLevelModeKey, levelModeId); }
int HomePageMenuUI::LastOpenedLevel() { return Run().level; }
void HomePageMenuUI::SetLastOpenedLevel(int level) { Run().level = level; }

// Reads the run-local record, unlike the function of the same name in HomePageMenuUI, which reads
// the stored preference.
std::string NormalModePageMenuUI::LastOpenedLevelModeId() { return Run().normalPageMode; }
void NormalModePageMenuUI::SetLastOpenedLevelModeId(std::string_view levelModeId) { Run().normalPageMode = levelModeId; }

void HardModeUIController::Page_OnVisible() {
    // The dot and the controller are both optional; the page request is cleared either way.
    if (engine::GameObject* dot = goNotificationHardMode.Get()) dot->SetActive(false);
    AppController::SetIsRequestHardModePage(false);
    if (HardModeController* hard = HardModeController::Instance()) hard->ActualizeLastIndex();
}

void HardModeUIController::ReadFields(engine::FieldReader& fields) { fields.ReadRef("goNotificationHardMode", goNotificationHardMode); }

}  // namespace Sticker
