#pragma once
// Puts its object at a fixed place among its siblings when the object is created.
#include "engine/Component.h"

namespace Vemo {

class UIOrder : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Vemo.UIOrder";

    int index = 0;

    void OnCreated() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Vemo
