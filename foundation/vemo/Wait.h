#pragma once
// The waits that stepped routines yield:
//   co_await Vemo::Wait::For(0.5f);          // game time, slowed and stopped by the time scale
//   co_await Vemo::Wait::ForRealTime(1.0f);  // real time
//   co_await Vemo::Wait::ForEndOfFrame();
// A wait of zero seconds or less does not suspend.
#include "engine/Routine.h"

namespace Vemo {

class Wait {
public:
    Wait() = delete;

    static engine::WaitForSeconds For(float seconds) { return engine::WaitForSeconds{seconds}; }
    static engine::WaitForSeconds ForRealTime(float seconds) { return engine::WaitForSeconds{seconds, true}; }
    // One shared wait object each.
    static const engine::WaitForFixedStep& ForFixedUpdate() { return forFixedUpdate; }
    static const engine::WaitForEndOfFrame& ForEndOfFrame() { return forEndOfFrame; }

private:
    static inline const engine::WaitForFixedStep forFixedUpdate{};
    static inline const engine::WaitForEndOfFrame forEndOfFrame{};
};

}  // namespace Vemo
