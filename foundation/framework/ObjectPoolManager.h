#pragma once
// Named pools of template copies under one hidden, persistent root object ("PoolRoot"), which
// stays inactive so that every template and kept object under it is invisible.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/framework/ObjectPool.h"
#include "foundation/framework/PoolRoot.h"

namespace TiravoFramework {

class IObjectPoolManager {
public:
    virtual ~IObjectPoolManager() = default;

    virtual void InitPoolManager() = 0;
    virtual ObjectPool* CreatePool(const std::string& _poolName, engine::GameObject& _object,
                                   std::int32_t _maxCacheSize) = 0;
    virtual ObjectPool* CreatePool(const std::string& _poolName, engine::GameObject& _object, engine::Transform* _parent,
                                   bool _instantiateInWorldSpace, std::int32_t _maxCacheSize) = 0;
    virtual ObjectPool* GetPool(std::string_view _poolName) const = 0;
    virtual void DestroyPool(std::string_view _poolName) = 0;
    virtual void DestroyAllPool() = 0;
};

class ObjectPoolManager : public IObjectPoolManager {
public:
    // The run's manager, made on first use.
    static IObjectPoolManager& Instance();

    ObjectPoolManager();

    // Makes the root object.
    void InitPoolManager() override;
    // No parent, world position not kept.
    ObjectPool* CreatePool(const std::string& _poolName, engine::GameObject& _object,
                           std::int32_t _maxCacheSize) override;
    // A pool of that name already there keeps its template and size and only takes the new
    // parent and flag. A new pool's object, named after the pool, is a child of the root; the
    // template object moves under it.
    ObjectPool* CreatePool(const std::string& _poolName, engine::GameObject& _object, engine::Transform* _parent,
                           bool _instantiateInWorldSpace, std::int32_t _maxCacheSize) override;
    // Null for a name with no pool.
    ObjectPool* GetPool(std::string_view _poolName) const override;
    void DestroyPool(std::string_view _poolName) override;
    void DestroyAllPool() override;

private:
    std::map<std::string, engine::Ref<ObjectPool>, std::less<>> dict;
    engine::Ref<PoolRoot> poolRoot;
};

}  // namespace TiravoFramework
