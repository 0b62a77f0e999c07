#include "menus/MenuTypes.h"

#include "engine/TypeRegistry.h"
#include "menus/GridLayoutGroupEx.h"
#include "menus/ProgressBarUI.h"
#include "menus/ResponsiveGridLayout.h"
#include "menus/ui/GridLayoutGroup.h"

namespace Sticker {

void RegisterMenuTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<GridLayoutGroupEx>(GridLayoutGroupEx::kTypeName);
    TypeRegistry::Register<ProgressBarUI>(ProgressBarUI::kTypeName);
    TypeRegistry::Register<ResponsiveGridLayout>(ResponsiveGridLayout::kTypeName);
    TypeRegistry::Register<UI::GridLayoutGroup>(UI::GridLayoutGroup::kTypeName);
}

}  // namespace Sticker
