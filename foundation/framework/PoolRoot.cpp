/*
 * Keeps the object carrying this behaviour alive through scene loads.
 */
#include "foundation/framework/PoolRoot.h"

#include "engine/Engine.h"

namespace TiravoFramework {

void PoolRoot::OnCreated() { engine::MarkPersistent(gameObject()); }

}  // namespace TiravoFramework
