/*
 * Reads the animation's durations; Dialog::Close compares durationOut to choose which animation
 * removes the dialog.
 */
#include "foundation/framework/DialogShowHideBaseAnim.h"

#include "engine/Resources.h"

namespace TiravoFramework {

void DialogShowHideBaseAnim::ReadFields(engine::FieldReader& fields) {
    fields.Read("durationIn", durationIn);
    fields.Read("durationOut", durationOut);
}

}  // namespace TiravoFramework
