/*
 * Starts the framework from the loader's creation and then passes the engine's callbacks on to the
 * run's event hubs.
 */
#include "foundation/framework/GameLoader.h"

#include "engine/Engine.h"
#include "foundation/framework/FrameworkEvent.h"
#include "foundation/framework/GI.h"

namespace TiravoFramework {

void GameLoader::OnCreated() {
    if (!_isInit) {
        GI::Init();
        _isInit = true;
    }
    // The object must outlive scene changes, or the events would stop with the scene it was
    // created in.
    engine::MarkPersistent(gameObject());
}

// An event without subscribers raises nothing.
void GameLoader::OnFrame() { FrameworkEvent::MonoUpdate().Invoke(); }
void GameLoader::OnFixedFrame() { FrameworkEvent::MonoFixedUpdate().Invoke(); }
void GameLoader::OnLateFrame() { FrameworkEvent::MonoLateUpdate().Invoke(); }
void GameLoader::OnAppPause(bool paused) { FrameworkEvent::MonoApplicationPause().Invoke(paused); }
void GameLoader::OnAppQuit() { FrameworkEvent::MonoApplicationQuit().Invoke(); }

}  // namespace TiravoFramework
