#pragma once
// The download panel's moving parts shared by the level cards and the daily board: the looping
// fade of the "preparing" text and the progress shown on the slider and as a whole percent.
#include "engine/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Sticker::DownloadProgressDisplay {

// Restarts the 2 s loop in `sequence`: the text fades in over 0.75 s, out from 1.25 s over 0.75 s.
void PlayPreparing(engine::Sequence& sequence, engine::Text* preparing);
// The fraction clamped to 0..1 (not a number reads 0) on the slider, and "N%" with N cut down.
void SetProgress(engine::Slider* slider, engine::Text* percent, float fractionOfOne);

}  // namespace Sticker::DownloadProgressDisplay
