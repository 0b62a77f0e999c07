#pragma once
// Base of a window that may be open only once: the first copy registers from its creation to its
// destruction; a second copy sends itself to the window stack's unload queue.
#include "engine/Object.h"
#include "foundation/kvt/Window.h"
#include "foundation/kvt/WindowManager.h"

namespace Kvt {

template <typename T>
class WindowSingleton : public Window {
public:
    // The registered window, or null; never creates one.
    static T* Instance() { return instance_.Get(); }

    void OnCreated() override {
        if (instance_) {
            WindowManager::UnloadWindow(*this, {});
            return;
        }
        instance_ = static_cast<T*>(this);
    }
    void OnRemoved() override {
        if (instance_.Get() == this) instance_.Reset();
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Kvt
