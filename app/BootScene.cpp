/*
 * Builds the run-long scene out of two templates and ties the game base to the root controller.
 * The component types are registered first, because templates can only use types that the registry
 * knows. The children of the boot template are then copied one by one, and the copy that carries
 * the game base is remembered. It gets its handlers and is activated last, when the other boot
 * objects and the loading screen have been created.
 */
#include "app/BootScene.h"

#include "app/AppController.h"
#include "app/CalculateTime.h"
#include "app/DownloadController.h"
#include "app/GameBaseHost.h"
#include "app/GeneralManager.h"
#include "app/InAppReviewController.h"
#include "app/debug/DebugUIController.h"
#include "app/energy/EnergyTime.h"
#include "app/leveltime/FailUIController.h"
#include "app/leveltime/GameTime.h"
#include "app/leveltime/GameTimeUIController.h"
#include "app/leveltime/PauseUIController.h"
#include "app/leveltime/TipShowUIController.h"
#include "app/startscreen/TiravoShow.h"
#include "app/LoadingController.h"
#include "app/meta/CollectionController.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/DailyRewardController.h"
#include "app/meta/FreePrizeController.h"
#include "app/meta/HardModeController.h"
#include "app/ScreenOrientationController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiSystem.h"
#include "foundation/behaviours/BehaviourTypes.h"
#include "foundation/corvel/CorvelTypes.h"
#include "foundation/framework/FrameworkUiTypes.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/SafeArea.h"

namespace Sticker {

namespace {
constexpr const char* kBootTemplate = "Scenes/Boot";
constexpr const char* kLoadingTemplate = "UI/LoadingScreen";
}  // namespace

// A component type that the boot templates use must be in this list. BuildBootScene calls it
// before loading its first template.
void RegisterBootTypes() {
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    TiravoFramework::RegisterUiTypes();
    RegisterBehaviourTypes();
    Corvel::RegisterTypes();
    Vemo::AudioManager::RegisterTypes();
    engine::TypeRegistry::Register<Vemo::SafeArea>(Vemo::SafeArea::kTypeName);
    Kvt::KvtController::RegisterTypes();
    GeneralManager::RegisterTypes();
    ScreenOrientationController::RegisterTypes();
    AppController::RegisterTypes();
    LoadingController::RegisterTypes();
    CalculateTime::RegisterTypes();
    DailyChallengesController::RegisterTypes();
    DailyRewardController::RegisterTypes();
    FreePrizeController::RegisterTypes();
    CollectionController::RegisterTypes();
    HardModeController::RegisterTypes();
    NormalLevelsUnlocker::RegisterTypes();
    DownloadController::RegisterTypes();
    GameTime::RegisterTypes();
    GameTimeUIController::RegisterTypes();
    TipShowUIController::RegisterTypes();
    PauseUIController::RegisterTypes();
    FailUIController::RegisterTypes();
    EnergyTime::RegisterTypes();
    DebugUIController::RegisterTypes();
    RegisterStartScreenTypes();
    InAppReviewController::RegisterTypes();
}

void BuildBootScene(engine::Scene&) {
    RegisterBootTypes();
    // Comes before any object is created, so that the host is in place when the game base starts.
    GameBaseHost::Install();
    const engine::GameObject* boot = engine::Resources::LoadTemplate(kBootTemplate);
    // Without this template nothing is created, not even the loading screen.
    if (!boot) {
        engine::Log::Error(std::string("BuildBootScene: no template ") + kBootTemplate);
        return;
    }
    // The game base is kept inactive in the data until its event is bound: with the SDK ready at
    // once it loads the stores, and raises the event, while it is being created.
    engine::GameObject* kvtObject = nullptr;
    for (const auto& child : boot->children()) {
        engine::GameObject& copy = engine::Instantiate(*child);
        // Should more than one child carry a game base, the last one is kept; the earlier ones get
        // no handlers and are not activated here.
        if (copy.GetComponent<Kvt::KvtController>()) kvtObject = &copy;
    }
    // The build goes on without a loading screen, but AppController::WaitSDK then has nothing to
    // load the first scene with and only logs an error.
    if (const engine::GameObject* loading = engine::Resources::LoadTemplate(kLoadingTemplate)) engine::Instantiate(*loading);
    else engine::Log::Error(std::string("BuildBootScene: no template ") + kLoadingTemplate);

    if (!kvtObject) {
        engine::Log::Error("BuildBootScene: the boot scene has no KvtController");
        return;
    }
    Kvt::KvtController& kvt = *kvtObject->GetComponent<Kvt::KvtController>();
    // The handlers capture nothing and look the controller up at each event, so they hold no
    // pointer that could go stale. An event that comes while there is no controller is dropped.
    kvt.onSecurePrefsInitialized.Add([] {
        if (AppController* app = AppController::Instance()) app->OnSecurePrefsInitialized();
    });
    kvt.onShouldShowInterOpenPreloader.Add([](bool show) {
        if (AppController* app = AppController::Instance()) app->OnShouldShowInterOpenPreloader(show);
    });
    kvt.onRemoteVarsUpdated.Add([] {
        if (AppController* app = AppController::Instance()) app->OnRemoteVarsUpdate();
    });
    // Must stay the last step. A handler added after it could miss an event raised during
    // activation, which would leave the level modes without chapters and the session uncounted.
    kvtObject->SetActive(true);
}

}  // namespace Sticker
