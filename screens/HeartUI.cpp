/*
 * Switches a heart between its full and empty icons. Emptying runs a flash and a shake side by
 * side, each with its own callback for one of the icons, while filling swaps both icons at once.
 * The callbacks hold a Ref to the heart and test it before they touch anything.
 */
#include "screens/HeartUI.h"

#include "engine/Resources.h"
#include "engine/tween/TweenScheduler.h"
#include "engine/tween/TweenSystem.h"

namespace Sticker::UI {

void HeartUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rectHeartParent", rectHeartParent);
    fields.ReadRef("iconEmptyHeart", iconEmptyHeart);
    fields.ReadRef("iconHeart", iconHeart);
}

void HeartUI::OnStarted() {
    if (iconEmptyHeart) iconEmptyHeart->SetActive(false);
    if (iconHeart) iconHeart->SetActive(true);
}

void HeartUI::EmptyHeartAnimation(std::function<void()> onComplete) {
    engine::Ref<HeartUI> self(this);
    auto flashed = [self] {
        if (self && self->iconHeart) self->iconHeart->SetActive(false);
    };
    if (flash) {
        flash(kFlashIntensity, kFlashSeconds, kFlashHold, flashed);
    } else {
        // With no flash set, a timer of the same length stands in: 0.15 + 0.025 = 0.175 seconds
        // until the full icon goes.
        auto wait = engine::TweenSystem::Current().NewSequence();
        wait.SetUpdate(true).SetTarget(this, [self] { return self != nullptr; });
        wait.AppendInterval(kFlashSeconds + kFlashHold).AppendCallback(flashed);
    }

    shake_.Kill();
    engine::RectTransform* holder = rectHeartParent.Get();
    // With nothing to shake, the empty icon shows and onComplete runs right away, so a caller
    // waiting to end the level is not left hanging.
    if (!holder) {
        if (iconEmptyHeart) iconEmptyHeart->SetActive(true);
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<engine::RectTransform> rect(holder);
    const engine::Vector2 rest = holder->anchoredPosition();
    shake_ = engine::TweenSystem::Current()
                 .Shake([rect] { return rect ? engine::Vector3{rect->anchoredPosition().x, rect->anchoredPosition().y, 0} : engine::Vector3{}; },
                        [rect](engine::Vector3 v) {
                            if (rect) rect->SetAnchoredPosition({v.x, v.y});
                        },
                        kShakeSeconds, {kShakeStrength, kShakeStrength, 0}, kShakeVibrato, kShakeRandomness, true)
                 .SetUpdate(true)
                 .SetTarget(this, [self] { return self != nullptr; })
                 .OnStart([self] {
                     if (self && self->iconEmptyHeart) self->iconEmptyHeart->SetActive(true);
                 })
                 .OnComplete([rect, rest, onComplete = std::move(onComplete)] {
                     // The shake moves the holder about, so the position read before it began is
                     // put back before the caller is told.
                     if (rect) rect->SetAnchoredPosition(rest);
                     if (onComplete) onComplete();
                 });
}

void HeartUI::FillHeartAnimation() {
    if (iconHeart) iconHeart->SetActive(true);
    if (iconEmptyHeart) iconEmptyHeart->SetActive(false);
}

}  // namespace Sticker::UI
