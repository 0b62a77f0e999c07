/*
 * Works out a uniform scale from the reference resolution and sets it on the object when created.
 */
#include "foundation/framework/DialogFix.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "foundation/framework/DialogShowHideScaleAnim.h"
#include "foundation/framework/FrameworkConfig.h"

namespace TiravoFramework {

float DialogFix::GetScale() {
    const float x = FrameworkConfig::ReferenceResolution.x;
    const float y = FrameworkConfig::ReferenceResolution.y;
    if (x > y) return std::max(x / 1920.0f, y / 1080.0f);
    // The larger ratio wins: a 1080 x 2400 reference gives max(1, 1.25), so 1.25.
    return std::max(x / 1080.0f, y / 1920.0f);
}

void DialogFix::SetScale() {
    if (GetComponent<DialogShowHideScaleAnim>()) return;
    const float s = GetScale();
    transform().SetLocalScale({s, s, s});
}

}  // namespace TiravoFramework
