/*
 * Enters Stage, Item and Flow in the engine's type registry, each under its own kTypeName string,
 * such as "Corvel.Stage".
 */
#include "foundation/corvel/CorvelTypes.h"

#include "engine/TypeRegistry.h"
#include "foundation/corvel/Flow.h"
#include "foundation/corvel/Item.h"
#include "foundation/corvel/Stage.h"

namespace Corvel {

void RegisterTypes() {
    engine::TypeRegistry::Register<Stage>(Stage::kTypeName);
    engine::TypeRegistry::Register<Item>(Item::kTypeName);
    engine::TypeRegistry::Register<Flow>(Flow::kTypeName);
}

}  // namespace Corvel
