/*
 * Brings up the framework's managers once per run and hands them out. The accessors go through
 * Started(), which runs StartUp() before it asks the manager's class for its instance, so
 * whichever is used first starts the whole set. The managers are kept by their own classes; the
 * state held here is just the per-run started flag.
 */
#include "foundation/framework/GI.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/AssetsManager.h"
#include "foundation/framework/AudioManager.h"
#include "foundation/framework/CameraManager.h"
#include "foundation/framework/ConfigReader.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/FrameworkConfig.h"
#include "foundation/framework/HttpManager.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/ObjectPoolManager.h"
#include "foundation/framework/RoutineManager.h"
#include "foundation/framework/SceneManager.h"
#include "foundation/framework/SpriteManager.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {
namespace {
struct StartUpState {
    bool started = false;
};
}  // namespace

// Once per run, on the first use of any member. A manager that a caller touched earlier is not
// made again, so its start-up line is not written twice.
void GI::StartUp() {
    auto& state = engine::Engine::Current().RunLocal<StartUpState>();
    if (state.started) return;
    state.started = true;  // before the managers, which may use GI themselves
    Utility::Debug::LogFM("TQFramework Init Start Version: " + FrameworkConfig::Version);
    RoutineManager::Instance();
    // Qualified because inside GI the plain name SceneManager means the member function.
    TiravoFramework::SceneManager::Instance();
    HttpManager::Instance();
    // Camera() enters StartUp() again through Started(); the flag set above makes that inner call
    // return at once.
    if (FrameworkConfig::UseFMCamera) Camera();
    DialogManager::Instance();
    AlertManager::Instance();
    LanguageManager::Instance();
    ObjectPoolManager::Instance();
    SpriteManager::Instance();
    ConfigReader::Instance();
    AssetsManager::Instance();
    Utility::Debug::LogFM("TQFramework Init Completed");
}

// decltype(auto) passes on exactly what Instance() returns: a reference for most managers, a
// pointer for the audio player. Plain auto would drop the reference and try to copy the manager.
template <typename Manager>
decltype(auto) GI::Started() {
    StartUp();
    return Manager::Instance();
}

void GI::Init() {
    StartUp();
    // The started flag does not cover this step: each call creates another audio object, so Init
    // is meant to run once.
    engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
}

AudioManager* GI::Audio() { return Started<AudioManager>(); }

engine::GameObject* GI::Camera() { return Started<CameraManager>().FMCamera(); }

RoutineManager& GI::Routines() { return Started<RoutineManager>(); }
TiravoFramework::SceneManager& GI::SceneManager() { return Started<TiravoFramework::SceneManager>(); }
HttpManager& GI::Http() { return Started<HttpManager>(); }
AlertManager& GI::Alert() { return Started<AlertManager>(); }
DialogManager& GI::DialogMgr() { return Started<DialogManager>(); }
LanguageManager& GI::Language() { return Started<LanguageManager>(); }
IObjectPoolManager& GI::PoolMgr() { return Started<ObjectPoolManager>(); }
ISpriteManager& GI::Sprite() { return Started<SpriteManager>(); }
ConfigReader& GI::Config() { return Started<ConfigReader>(); }
AssetsManager& GI::Assets() { return Started<AssetsManager>(); }

}  // namespace TiravoFramework
