#pragma once
// Marks the pool manager's hidden root object persistent, so pools outlive scene loads.
#include "engine/Component.h"

namespace TiravoFramework {

class PoolRoot : public engine::Behaviour {
public:
    void OnCreated() override;
};

}  // namespace TiravoFramework
