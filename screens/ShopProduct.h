#pragma once
// A shop product as the reward popups see it: the bundle it grants, and whether it is the month
// card (whose popup lists the month card's own rewards in place of the bundle).
#include <memory>

#include "app/meta/RewardSO.h"
#include "foundation/kvt/KvtPopups.h"

namespace Sticker::UI {

struct ShopProduct : Kvt::RewardPack {
    bool isMonthCard = false;
    std::shared_ptr<const RewardSO> rewards;  // a bundle; null when the scene names none
};

}  // namespace Sticker::UI
