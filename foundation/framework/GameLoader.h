#pragma once
// The persistent behaviour that starts the framework when it is created and carries the engine's
// frame, fixed-step, late-frame, pause and quit callbacks to FrameworkEvent.
#include "engine/Component.h"

namespace TiravoFramework {

class GameLoader : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.GameLoader";

    void OnCreated() override;
    void OnFrame() override;
    void OnFixedFrame() override;
    void OnLateFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    bool _isInit = false;  // this loader has run GI::Init
};

}  // namespace TiravoFramework
