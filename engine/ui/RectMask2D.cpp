/*
 * Reads whether a mask shows its own graphic.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/Resources.h"

namespace engine {

void Mask::ReadFields(FieldReader& f) { f.Read("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
