/*
 * Turns three serialized sprite pairs into the look of a two-part gift image, picked by a tier
 * index.
 */
#include "screens/FreePrizeResultGiftUI.h"

#include <string>

#include "engine/Resources.h"

namespace Sticker::UI {

void FreePrizeResultGiftUI::ReadFields(engine::FieldReader& fields) {
    // Each set is {"topSprite": path, "bottomSprite": path}.
    auto read = [&fields](const char* key, GiftSpriteSet& set) {
        if (!fields.Has(key)) return;
        const auto& json = fields.Json()[key];
        auto sprite = [&json](const char* part) -> engine::SpritePtr {
            if (!json.is_object() || !json.contains(part) || !json[part].is_string()) return nullptr;
            return engine::Sprite::Load(json[part].get<std::string>());
        };
        // A key that is present replaces the whole pair, so a part that is absent or not a string
        // becomes a null sprite; without the key the pair stays as it was.
        set = {sprite("topSprite"), sprite("bottomSprite")};
    };
    read("tier1Set", tier1Set);
    read("tier2Set", tier2Set);
    read("tier3Set", tier3Set);
    fields.ReadRef("topImage", topImage);
    fields.ReadRef("bottomImage", bottomImage);
}

// An image that is not wired is skipped, so the other half still changes.
void FreePrizeResultGiftUI::UpdateGiftSprite(int tier) {
    const GiftSpriteSet* set = tier == 0 ? &tier1Set : tier == 1 ? &tier2Set : tier == 2 ? &tier3Set : nullptr;
    if (!set) return;
    if (topImage) topImage->sprite = set->topSprite;
    if (bottomImage) bottomImage->sprite = set->bottomSprite;
}

}  // namespace Sticker::UI
