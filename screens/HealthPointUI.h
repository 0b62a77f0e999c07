#pragma once
// The hearts bar of the peel mechanic: three hearts, one lost for each wrong peel. The last one
// blocks the input at once and loses the level when its shake ends; a revive fills them all.
#include <vector>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "screens/HeartUI.h"

namespace Sticker::UI {

class HealthPointUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.HealthPointUI";
    static constexpr int maxHealthPoint = 3;

    engine::Ref<engine::RectTransform> rectBackgroundShadow, rectBackground;
    // Index 0 is the heart lost last.
    std::vector<engine::Ref<HeartUI>> heartUIList;

    int HealthPoint() const { return healthPoint_; }
    void DecreaseHealthPoint();
    void IncreaseHealthPoint();
    void IncreaseToFullHealthPoint();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    HeartUI* Heart(int index) const;
    int healthPoint_ = maxHealthPoint;
};

}  // namespace Sticker::UI
