#pragma once
// Base of services that live across scene loads and are made on first use. The instance comes
// from the template "Singletons/<full type name>", else from an active object of the type in
// the loaded scenes, else from a new object named with the simple type name; whichever it is, it
// is kept across scene loads. T names itself with kTypeName ("Vemo.AudioManager").
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace Vemo {

template <typename T>
class Singleton : public engine::Behaviour {
public:
    static constexpr const char* ResourcesPath = "Singletons/";

    static T& Instance() {
        if (!instance_) {
            const std::string path = std::string(ResourcesPath) + std::string(engine::FullTypeName<T>());
            if (const engine::GameObject* tpl = engine::Resources::LoadTemplate(path)) {
                engine::GameObject& copy = engine::Instantiate(*tpl);  // the copy's OnCreated runs here
                instance_ = copy.GetComponent<T>();
                if (instance_) engine::MarkPersistent(instance_->gameObject());
            }
        }
        if (!instance_) {
            instance_ = engine::GameObject::FindObjectOfType<T>();
            if (instance_) engine::MarkPersistent(instance_->gameObject());
        }
        if (!instance_) {
            engine::GameObject& go = engine::GameObject::Create(std::string(engine::SimpleTypeName<T>()));
            instance_ = &go.AddComponent<T>();
            engine::MarkPersistent(go);
        }
        return *instance_;
    }

protected:
    // Overrides call this first.
    void OnCreated() override {
        if (!instance_) {
            instance_ = static_cast<T*>(this);
            engine::MarkPersistent(gameObject());
        } else if (instance_.Get() == this) {
            // The search in Instance() found this object before its own creation callback ran:
            // it is the instance, so it is kept.
            engine::MarkPersistent(gameObject());
        } else {
            engine::Destroy(gameObject());  // a duplicate takes its whole object with it
        }
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Vemo
