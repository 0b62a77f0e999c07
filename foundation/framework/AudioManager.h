#pragma once
// The framework's music and sound-effect player: one persistent behaviour that GI::Init creates
// on the object "AudioManager". So far only its registration is here.
#include "engine/Component.h"
#include "engine/Object.h"

namespace TiravoFramework {

class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.AudioManager";

    // The registered player, or null.
    static AudioManager* Instance() { return instance_.Get(); }

    void OnCreated() override;

private:
    static inline engine::Ref<AudioManager> instance_;
};

}  // namespace TiravoFramework
