#include "foundation/framework/AudioManager.h"

#include "engine/Engine.h"

namespace TiravoFramework {

void AudioManager::OnCreated() {
    if (instance_) return;  // a second copy stays unregistered
    instance_ = this;
    engine::MarkPersistent(gameObject());
}

}  // namespace TiravoFramework
