#pragma once
// Base of the framework's dialogs and loading panel: component lookups on child objects by a
// path of names joined by "/". A path that names no child is the caller's mistake: it is logged
// and the lookup gives null.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace TiravoFramework {

class BaseBehaviour : public engine::Behaviour {
public:
    // The child's T, or null when it has none.
    template <typename T> T* GetCompoentWithPath(std::string_view objPath) const {
        return GetCompoentWithParent<T>(transform(), objPath);
    }
    template <typename T> T* GetCompoentWithParent(const engine::Transform& parent, std::string_view objPath) const {
        engine::Transform* child = Child(parent, objPath);
        return child ? child->gameObject().GetComponent<T>() : nullptr;
    }
    // The child's T, added when it has none.
    template <typename T> T* GetOrAndCompoentWithPath(std::string_view objPath) const {
        engine::Transform* child = Child(transform(), objPath);
        if (!child) return nullptr;
        if (T* own = child->gameObject().GetComponent<T>()) return own;
        return &child->gameObject().AddComponent<T>();
    }

private:
    static engine::Transform* Child(const engine::Transform& parent, std::string_view objPath) {
        engine::Transform* child = parent.Find(objPath);
        if (!child)
            engine::Log::Error("BaseBehaviour: no child " + std::string(objPath) + " under " + parent.gameObject().name());
        return child;
    }
};

}  // namespace TiravoFramework
