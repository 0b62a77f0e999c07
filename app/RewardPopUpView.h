#pragma once
// The reward overlay as the menus' daily-reward page sees it: the screens build the overlay
// (RewardPopUp) and it implements this, so the page finds it on its scene object without the
// menus depending on the screens.
#include <functional>
#include <memory>

#include "app/meta/RewardSO.h"

namespace Sticker {

class RewardPopUpView {
public:
    virtual ~RewardPopUpView() = default;
    // Shows a reward that was already granted; with showDouble it offers the multiplier.
    virtual void AnimateShow(std::shared_ptr<const RewardSO> reward, bool showDouble) = 0;
    // What runs once the overlay has finished; kept until set again.
    virtual void SetOnHide(std::function<void()> onHide) = 0;
};

}  // namespace Sticker
