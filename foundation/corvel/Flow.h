#pragma once
// Optional companion of a stage: the stage calls these hooks at fixed points of its life.
#include "engine/Component.h"

namespace Corvel {

class Item;

class Flow : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Corvel.Flow";

    virtual void OnInitialized() {}
    virtual void OnReady() {}
    virtual void OnDeserialized() {}
    virtual void OnRetry() {}
    virtual void OnItemSpawned(Item& item) {}
};

}  // namespace Corvel
