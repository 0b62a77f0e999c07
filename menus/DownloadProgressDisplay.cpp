/*
 * Fades a text in an endless loop inside a sequence that the caller owns, and writes a progress
 * fraction to a slider and a label. Both functions skip null widgets and keep no state.
 */
#include "menus/DownloadProgressDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/TweenMakers.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/TweenSequences.h"
#include "menus/MenuText.h"

namespace Sticker::DownloadProgressDisplay {

void PlayPreparing(engine::Sequence& sequence, engine::Text* preparing) {
    if (!preparing) return;
    preparing->color.a = 0;
    // The getter and setter run on later frames, so they hold a Ref and test it instead of the raw
    // pointer.
    engine::Ref<engine::Text> text(preparing);
    auto fade = [text](float to, float seconds, engine::Ease ease) {
        return engine::DOFloat<engine::Text>(
                   text, [text] { return text ? text->color.a : 0.0f; },
                   [text](float a) {
                       if (text) text->color.a = a;
                   },
                   to, seconds)
            .SetEase(ease);
    };
    TweenSequences::Loop(sequence).Insert(0, fade(1, 0.75f, engine::Ease::InQuint)).Insert(1.25f, fade(0, 0.75f, engine::Ease::OutQuint));
    sequence.SetUpdate(true);
}

void SetProgress(engine::Slider* slider, engine::Text* percent, float f) {
    // clamp would let a NaN through, and casting that to int below is undefined.
    f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
    if (slider) slider->SetValueWithoutNotify(f);
    // The cast cuts the fraction off, so 0.999 shows 99%.
    if (percent) percent->text = MenuText::Format1("{0}%", std::to_string(static_cast<int>(f * 100)));
}

}  // namespace Sticker::DownloadProgressDisplay
