/*
 * Turns a current and a target value into a slider position and texts, skipping the parts that are
 * not set.
 */
#include "menus/ProgressBarUI.h"

#include <cmath>

#include "engine/Resources.h"
#include "engine/NumberText.h"

namespace Sticker {

void ProgressBarUI::SetProgress(float current, float target) {
    const float share = target != 0 ? current / target : 0;
    if (auto* s = slider.Get()) s->SetValue(share);
    if (auto* t = textPercentage.Get()) {
        // Truncated, not rounded: 199 of 200 gives 99.5 and reads 99%.
        const float percent = std::trunc(share * 100);
        // Casting NaN, infinity or a value beyond int's range is undefined, so those read 0%.
        t->text = engine::NumberText::FromInt(std::isfinite(percent) && std::fabs(percent) < 2e9f ? static_cast<int>(percent) : 0) + "%";
    }
    if (auto* t = textCurrent.Get()) t->text = engine::NumberText::FromFloat(current);
    if (auto* t = textTarget.Get()) t->text = engine::NumberText::FromFloat(target);
}

void ProgressBarUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("slider", slider);
    fields.ReadRef("textCurrent", textCurrent);
    fields.ReadRef("textTarget", textTarget);
    fields.ReadRef("textPercentage", textPercentage);
}

}  // namespace Sticker
