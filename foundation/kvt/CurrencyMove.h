#pragma once
// One currency flight and its flying icons: the records the fly-in effect keeps (the board's own
// fly-in uses them too).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"

namespace Kvt {

class PanelCurrency;

struct IconsMove {
    engine::Ref<engine::Image> icon;
    float time = 0;  // the icon's speed in units per second; 0 until its first frame of flight
};

struct CurrencyMove {
    engine::Ref<PanelCurrency> target;
    std::int32_t iconsCount = 0;
    std::int32_t arrivedCount = 0;
    std::int64_t step = 0;  // what each icon carries
    std::int64_t temp = 0;  // what is not yet delivered
    std::function<void()> onComplete;
    std::function<void()> onSequenceComplete;
    std::vector<IconsMove> icons;  // the icons flying to the panel
    engine::AudioClipPtr soundFinished;
    // Icons still in their spread move; they join `icons` when it ends.
    std::vector<engine::Ref<engine::Image>> spreading;
};

}  // namespace Kvt
