#pragma once
// Names the pool that a template and every copy made from it belong to.
#include <string>

#include "engine/Component.h"

namespace Vemo {

class Spawnable : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Vemo.Spawnable";

    std::string poolId;

    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Vemo
