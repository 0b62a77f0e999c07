/*
 * Keeps a name-to-pool map and builds each pool as a child object of one inactive root. CreatePool
 * asks GetPool first and makes a new holder object just when that gives null. The map holds engine
 * references, so a pool whose object was destroyed elsewhere reads as null and its name can be
 * used again.
 */
#include "foundation/framework/ObjectPoolManager.h"

#include "engine/Engine.h"
#include "foundation/framework/Utility.h"

namespace TiravoFramework {

IObjectPoolManager& ObjectPoolManager::Instance() { return engine::Engine::Current().RunLocal<ObjectPoolManager>(); }

ObjectPoolManager::ObjectPoolManager() {
    Utility::Debug::LogFM("ObjectPoolManager init");
    InitPoolManager();
}

void ObjectPoolManager::InitPoolManager() {
    engine::GameObject& root = engine::GameObject::Create("PoolRoot");
    poolRoot = &root.AddComponent<PoolRoot>();
    root.SetActive(false);
}

ObjectPool* ObjectPoolManager::CreatePool(const std::string& _poolName, engine::GameObject& _object,
                                          std::int32_t _maxCacheSize) {
    return CreatePool(_poolName, _object, nullptr, false, _maxCacheSize);
}

ObjectPool* ObjectPoolManager::CreatePool(const std::string& _poolName, engine::GameObject& _object,
                                          engine::Transform* _parent, bool _instantiateInWorldSpace,
                                          std::int32_t _maxCacheSize) {
    if (ObjectPool* existing = GetPool(_poolName)) {
        existing->SetParent(_parent, _instantiateInWorldSpace);
        return existing;
    }
    // If the root object has been destroyed, the holder is made with no parent instead of failing.
    engine::GameObject& holder = engine::GameObject::Create(_poolName, poolRoot ? &poolRoot->transform() : nullptr);
    ObjectPool& pool = holder.AddComponent<ObjectPool>();
    pool.Init(_object, _parent, _instantiateInWorldSpace, _maxCacheSize);
    // Assignment instead of insertion, because the name may still have an entry whose pool is
    // gone; that entry is replaced here.
    dict[_poolName] = &pool;
    return &pool;
}

ObjectPool* ObjectPoolManager::GetPool(std::string_view _poolName) const {
    auto it = dict.find(_poolName);
    return it == dict.end() ? nullptr : it->second.Get();
}

void ObjectPoolManager::DestroyPool(std::string_view _poolName) {
    auto it = dict.find(_poolName);
    if (it == dict.end()) return;
    // The pool may already be gone, so Clear is guarded, but the name is dropped in both cases.
    if (ObjectPool* pool = it->second.Get()) pool->Clear();
    dict.erase(it);
}

void ObjectPoolManager::DestroyAllPool() {
    for (auto& [name, pool] : dict)
        if (pool) pool->Clear();
    // Emptied after the loop, since erasing entries inside it would break the iteration.
    dict.clear();
}

}  // namespace TiravoFramework
