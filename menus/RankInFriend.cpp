/*
 * Loads the friend panel's body reference and four layout numbers through the field reader, each
 * under its own key.
 */
#include "menus/RankInFriend.h"

#include "engine/Resources.h"

namespace Sticker {

void RankInFriend::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("RankBody", RankBody);
    fields.Read("sx", sx);
    fields.Read("sy", sy);
    fields.Read("switht", switht);
    fields.Read("shight", shight);
}

}  // namespace Sticker
