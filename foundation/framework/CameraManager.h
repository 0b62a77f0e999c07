#pragma once
// The framework's own persistent UI camera, made on the first read of GI::Camera.
// So far only its start-up is here: it makes the persistent "FMCamera" object.
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace TiravoFramework {

class CameraManager {
public:
    // The run's manager, made on first use.
    static CameraManager& Instance();

    CameraManager();

    engine::GameObject* FMCamera() const { return fmCamera_.Get(); }

private:
    engine::Ref<engine::GameObject> fmCamera_;
};

}  // namespace TiravoFramework
