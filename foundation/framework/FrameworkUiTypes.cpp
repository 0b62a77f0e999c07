/*
 * Registers the framework's UI component classes in the engine's type registry, each under its own
 * kTypeName.
 */
#include "foundation/framework/FrameworkUiTypes.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/UiSystem.h"
#include "foundation/framework/Alert.h"
#include "foundation/framework/AlertLoading.h"
#include "foundation/framework/AlertOK.h"
#include "foundation/framework/CanvasFix.h"
#include "foundation/framework/Dialog.h"
#include "foundation/framework/DialogFix.h"
#include "foundation/framework/DialogShowHideScaleAnim.h"
#include "foundation/framework/TableView.h"
#include "foundation/framework/UIMask.h"

namespace TiravoFramework {

void RegisterUiTypes() {
    engine::RegisterUiTypes();  // the framework's templates are built of the engine's parts
    // The type is deduced from the argument, which spares the awkward syntax for naming a lambda's
    // template argument. The null pointers only carry a type and are never read.
    auto add = []<typename T>(T*) { engine::TypeRegistry::Register<T>(T::kTypeName); };
    add(static_cast<CanvasFix*>(nullptr));
    add(static_cast<TableView*>(nullptr));
    add(static_cast<Dialog*>(nullptr));
    add(static_cast<DialogShowHideBaseAnim*>(nullptr));
    // A class derived from another registered one must declare its own kTypeName, as this one
    // does; otherwise it would inherit its parent's and register under that name.
    add(static_cast<DialogShowHideScaleAnim*>(nullptr));
    add(static_cast<DialogFix*>(nullptr));
    add(static_cast<UIMask*>(nullptr));
    add(static_cast<Alert*>(nullptr));
    add(static_cast<AlertLoading*>(nullptr));
    add(static_cast<AlertOK*>(nullptr));
}

}  // namespace TiravoFramework
