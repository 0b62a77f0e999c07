/*
 * Fills the pool id from the field named "poolId".
 */
#include "foundation/vemo/Spawnable.h"

#include "engine/Resources.h"

namespace Vemo {

void Spawnable::ReadFields(engine::FieldReader& fields) { fields.Read("poolId", poolId); }

}  // namespace Vemo
