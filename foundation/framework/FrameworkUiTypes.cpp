#include "foundation/framework/FrameworkUiTypes.h"

#include "engine/TypeRegistry.h"
#include "foundation/framework/CanvasFix.h"
#include "foundation/framework/TableView.h"

namespace TiravoFramework {

void RegisterUiTypes() {
    engine::TypeRegistry::Register<CanvasFix>(CanvasFix::kTypeName);
    engine::TypeRegistry::Register<TableView>(TableView::kTypeName);
}

}  // namespace TiravoFramework
