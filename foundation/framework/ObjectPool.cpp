/*
 * Reuses objects made from one template: Acquire hands out the most recently released object or
 * makes a new one, and Release parks it under the pool's own transform until the next request.
 * Init must come first, since it supplies the template and the limit.
 */
#include "foundation/framework/ObjectPool.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace TiravoFramework {

void ObjectPool::Init(engine::GameObject& original, engine::Transform* parent, bool inWorldSpace,
                      std::int32_t maxSize) {
    templateObject = &original;
    prefParent = parent;
    instantiateInWorldSpace = inWorldSpace;
    maxCacheSize = maxSize;
    // The template itself is moved under the pool as well.
    original.transform().SetParent(&transform(), inWorldSpace);
}

engine::GameObject* ObjectPool::Acquire() { return Acquire(prefParent.Get(), instantiateInWorldSpace); }

engine::GameObject* ObjectPool::Acquire(engine::Transform* parent, bool inWorldSpace) {
    engine::GameObject* e = nullptr;
    while (!e && !pool.empty()) {
        e = pool.back().Get();  // an object destroyed while kept is skipped
        pool.pop_back();
    }
    if (!e) {
        if (!templateObject) {
            engine::Log::Error("ObjectPool.Acquire: the template of pool " + gameObject().name() + " is gone");
            return nullptr;
        }
        e = &engine::Instantiate(*templateObject);
    }
    e->transform().SetParent(parent, inWorldSpace);
    return e;
}

void ObjectPool::Release(engine::GameObject* e) {
    if (!e) return;
    // The limit applies to parked objects, not to those in use. With a limit of 2, a third release
    // in a row destroys its object.
    if (static_cast<std::int32_t>(pool.size()) < maxCacheSize) {
        e->transform().SetParent(&transform(), instantiateInWorldSpace);
        pool.emplace_back(e);
    } else {
        engine::Destroy(*e);
    }
}

void ObjectPool::SetParent(engine::Transform* parent, bool inWorldSpace) {
    prefParent = parent;
    instantiateInWorldSpace = inWorldSpace;
}

void ObjectPool::Clear() {
    pool.clear();
    engine::Destroy(gameObject());
}

}  // namespace TiravoFramework
