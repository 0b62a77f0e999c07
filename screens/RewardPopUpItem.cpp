/*
 * Turns a reward into a row of icon-and-amount cells. FillCells empties the container, asks
 * Members which rewards to list, and sets up a copy of the template for each through SetIcon and
 * SetAmount. The cells belong to the container, so the returned pointers go stale once it is
 * filled again.
 */
#include "screens/RewardPopUpItem.h"

#include <string>

#include "app/GeneralManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"

namespace Sticker::UI {

void RewardPopUpItem::ReadFields(engine::FieldReader& fields) {
    fields.Read("prependX", prependX);
    fields.ReadRef("icon", icon);
    fields.ReadRef("textAmount", textAmount);
}

void RewardPopUpItem::SetIcon(const engine::SpritePtr& sprite) {
    if (!icon) return;
    icon->sprite = sprite;
    icon->SetNativeSize();
}

void RewardPopUpItem::SetAmount(int value) {
    if (!textAmount) return;
    const std::string number = engine::NumberText::FromInt(value);
    textAmount->text = prependX ? "x" + number : number;
}

// The pointers are borrowed from the reward, which must outlive their use. Null bundle entries are
// dropped, so positions may shift: {A, null, B} gives A at 0 and B at 1. A bundle inside a bundle
// is listed as one entry, not opened up.
std::vector<const RewardSO*> RewardPopUpItem::Members(const RewardSO& reward) {
    std::vector<const RewardSO*> members;
    if (const auto* bundle = dynamic_cast<const RewardBundleSO*>(&reward)) {
        for (const auto& member : bundle->rewards)
            if (member) members.push_back(member.get());
    } else {
        members.push_back(&reward);
    }
    return members;
}

std::vector<RewardPopUpItem*> RewardPopUpItem::FillCells(engine::Transform& container, const RewardPopUpItem& itemTemplate,
                                                         const RewardSO& reward) {
    // At once, so that a cell's child index is its member's index from here on.
    while (container.childCount() > 0) engine::DestroyImmediate(container.GetChild(container.childCount() - 1).gameObject());
    const bool chinese = GeneralManager::CheckIsChinese();
    std::vector<RewardPopUpItem*> cells;
    for (const RewardSO* member : Members(reward)) {
        auto& cell = engine::Instantiate(itemTemplate, &container);
        const std::string& name =
            chinese && !member->IconRewardPopUpCh().empty() ? member->IconRewardPopUpCh() : member->IconRewardPopUp();
        // A reward with no icon name keeps the picture the template came with.
        if (!name.empty()) cell.SetIcon(engine::Sprite::Load(name));
        cell.SetAmount(member->Amount());
        cells.push_back(&cell);
    }
    return cells;
}

}  // namespace Sticker::UI
