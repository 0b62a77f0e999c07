#pragma once
// The reward list of the result screen: one cell per reward (a bundle's members), and, after the
// bonus advertisement, every amount doubled, the cells revealed one after another.
#include <memory>

#include "app/meta/RewardSO.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "screens/RewardPopUpItem.h"

namespace Sticker::UI {

class RewardGroupUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.RewardGroupUI";
    // Cell k of the doubled list appears k times this long after the doubling, and scales in.
    static constexpr float kRevealStep = 0.2f, kRevealScaleSeconds = 0.325f;

    engine::Ref<RewardPopUpItem> rewardItemTemplate;
    engine::Ref<engine::Transform> container;
    engine::Sequence sequence;
    std::shared_ptr<const RewardSO> reward;

    void SetupReward(std::shared_ptr<const RewardSO> newReward);
    // Twice every amount of the reward on show; animated, the cells reveal at 0, 0.2, 0.4 s...
    void SetDoubleAmount(bool withAnim);

    void ReadFields(engine::FieldReader& fields) override;
    void OnRemoved() override;
};

}  // namespace Sticker::UI
