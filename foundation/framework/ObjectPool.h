#pragma once
// One named pool: copies of a template object, handed out and taken back. Taken-back objects wait
// under the pool's object, which lives under the pool manager's inactive root, so they are hidden
// until handed out again. The most recently released object is handed out first.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace TiravoFramework {

class ObjectPool : public engine::Behaviour {
public:
    // The template moves under the pool's object (keeping its world position when asked).
    void Init(engine::GameObject& original, engine::Transform* parent, bool instantiateInWorldSpace,
              std::int32_t maxCacheSize);

    engine::GameObject* Acquire();
    // A kept object when there is one, else a new copy of the template; placed under parent
    // (null: the root of its scene), keeping its world position when asked. Null (logged) once
    // the template is gone and nothing is kept.
    engine::GameObject* Acquire(engine::Transform* parent, bool instantiateInWorldSpace);
    // Keeps the object for reuse while fewer than maxCacheSize are kept, else destroys it.
    // Null is ignored.
    void Release(engine::GameObject* e);
    void SetParent(engine::Transform* parent, bool instantiateInWorldSpace);
    // Destroys the pool's object, and with it the template and every kept object.
    void Clear();

    engine::Ref<engine::GameObject> templateObject;
    engine::Ref<engine::Transform> prefParent;
    bool instantiateInWorldSpace = false;
    std::int32_t maxCacheSize = 0;
    std::vector<engine::Ref<engine::GameObject>> pool;  // a stack: the back is handed out first
};

}  // namespace TiravoFramework
