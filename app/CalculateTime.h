#pragma once
// The profile's day-change check: a persistent object that, each time the engine's fixed steps
// (one added per frame) sum to a second, compares the calendar date of the server-corrected clock
// with that of the profile's last day change, and on a new date runs the profile's NewDay and then
// raises Events::NEWDAY. The first copy stays across scene loads; a later copy removes itself.
#include "engine/Component.h"

namespace Sticker {

class CalculateTime : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.CalculateTime";

    // Makes the type known to scene templates.
    static void RegisterTypes();

    // A copy has been created in this run; the copy that counts.
    static bool isInit();
    static CalculateTime* Instance();

    // Accumulated fixed steps since the last check.
    float nowCDTime = 0;

    void OnCreated() override;
    void OnFrame() override;

    // The day-change check.
    void CDTimePay();
};

}  // namespace Sticker
