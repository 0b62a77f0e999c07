#pragma once
// Switches the grid on its object between a portrait and a landscape column count as the screen
// turns.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "menus/ui/GridLayoutGroup.h"

namespace Sticker {

class ResponsiveGridLayout : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.ResponsiveGridLayout";

    std::int32_t portraitConstraintCount = 2;
    std::int32_t landscapeConstraintCount = 3;
    engine::Ref<UI::GridLayoutGroup> gridLayoutGroup;

    // The column count for the screen as it is now.
    void ApplyColumnCount();

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker
