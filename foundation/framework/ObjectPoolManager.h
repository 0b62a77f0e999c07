#pragma once
// Named pools of template copies under one hidden, persistent root.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class IObjectPoolManager {
public:
    virtual ~IObjectPoolManager() = default;
};

class ObjectPoolManager : public IObjectPoolManager {
public:
    // The run's manager, made on first use.
    static IObjectPoolManager& Instance();

    ObjectPoolManager();
};

}  // namespace TiravoFramework
