#pragma once
// The big gift of the free prize's result, in the colours of the tier being claimed.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Sticker::UI {

struct GiftSpriteSet {
    engine::SpritePtr topSprite, bottomSprite;
};

class FreePrizeResultGiftUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.FreePrizeResultGiftUI";

    GiftSpriteSet tier1Set, tier2Set, tier3Set;
    engine::Ref<engine::Image> topImage, bottomImage;

    // tier 0, 1, 2: the first, second, third tier; any other value changes nothing.
    void UpdateGiftSprite(int tier);

    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
