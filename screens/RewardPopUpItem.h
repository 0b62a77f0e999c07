#pragma once
// One item cell of a reward list: the reward's pop-up icon and its amount. The reward group of the
// result screen and the daily reward's popup fill their containers with these cells.
#include <vector>

#include "app/meta/RewardSO.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Sticker::UI {

class RewardPopUpItem : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.RewardPopUpItem";

    // The amount is written "x3" rather than "3".
    bool prependX = true;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textAmount;

    // The icon at the sprite's own size.
    void SetIcon(const engine::SpritePtr& sprite);
    void SetAmount(int value);

    void ReadFields(engine::FieldReader& fields) override;

    // Destroys what the container holds, then makes one cell from the template per reward (a
    // bundle's members in order) with its icon and amount; the cells stay as the template left
    // them (inactive when it is).
    static std::vector<RewardPopUpItem*> FillCells(engine::Transform& container, const RewardPopUpItem& itemTemplate,
                                                   const RewardSO& reward);
    // The rewards a list shows for a reward: a bundle's members, else the reward itself.
    static std::vector<const RewardSO*> Members(const RewardSO& reward);
};

}  // namespace Sticker::UI
