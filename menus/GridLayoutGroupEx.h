#pragma once
// Keeps a grid's column count balanced as its children come and go (rows as full as possible)
// and centres an incomplete last row, by freezing the grid once it is laid out.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Sticker {

class GridLayoutGroupEx : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.GridLayoutGroupEx";

    std::int32_t lastChildCount = 0;
    engine::Ref<engine::RectTransform> container;        // own rect when not set
    engine::Ref<engine::GridLayoutGroup> gridLayout;      // own grid when not set
    engine::Ref<engine::ContentSizeFitter> contentSizeFitter;
    engine::Ref<engine::LayoutElement> layoutElement;    // added to the container when needed
    std::int32_t maxColumnCount = 1;                      // below 1 counts as 1
    bool preserveLayoutGroupSize = false;

    // Lays the grid out after frameDelay frames, unless a layout is already under way.
    void UpdateLayout(int frameDelay);
    // The column count for n children: at most maxColumnCount, the rows as full as possible.
    static int ColumnsFor(int n, int maxColumnCount);

    void OnCreated() override;
    void OnLateFrame() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    void FillReferences();
    engine::Routine Layout(int frameDelay);

    engine::RoutineHandle layoutRoutine_;
};

}  // namespace Sticker
