/*
 * Applies index as the sibling place on creation, so ReadFields must come first.
 */
#include "foundation/vemo/UIOrder.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace Vemo {

void UIOrder::OnCreated() { transform().SetSiblingIndex(index); }
void UIOrder::ReadFields(engine::FieldReader& fields) { fields.Read("index", index); }

}  // namespace Vemo
