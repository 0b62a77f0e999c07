/*
 * Trims an item's object name and loads its id.
 */
#include "foundation/corvel/Item.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace Corvel {

void Item::OnValidate() {
    const std::string& name = gameObject().name();
    // Cuts at the first blank: "Book (2)" becomes "Book", and "Big Book" would become "Big".
    if (auto blank = name.find(' '); blank != std::string::npos) gameObject().SetName(name.substr(0, blank));
}

void Item::ReadFields(engine::FieldReader& fields) { fields.Read("id", id); }

}  // namespace Corvel
