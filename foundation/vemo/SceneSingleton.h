#pragma once
// Base of the controllers that live in one scene: the first copy to be created registers as the
// static instance of its type; nothing is made on demand and nothing outlives its scene.
//
//   class GameController : public Vemo::SceneSingleton<GameController> {
//       void OnCreated() override {
//           SceneSingleton::OnCreated();
//           if (Instance() != this) return;  // a second copy does no set-up
//           ...
//       }
//   };
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace Vemo {

template <typename T>
class SceneSingleton : public engine::Behaviour {
public:
    // The registered copy, or null. Reading never creates anything.
    static T* Instance() { return instance_.Get(); }

protected:
    // Overrides call this first.
    void OnCreated() override {
        if (instance_) {
            // The copy stays alive and unregistered.
            engine::Log::Error("Only one scene singleton instance can exist.");
            return;
        }
        instance_ = static_cast<T*>(this);
    }
    // Overrides may clean up first, then call this.
    void OnRemoved() override {
        if (instance_.Get() == this) instance_.Reset();
    }

private:
    // A Ref, so a destroyed copy reads as absent even if OnRemoved never ran.
    static inline engine::Ref<T> instance_;
};

}  // namespace Vemo
