/*
 * Runs a clock whose events report each step. Initialize sets the starting time, StartTick runs
 * it, and OnFrame advances it until the end, where StopTick settles it.
 */
#include "screens/Timer.h"

#include "engine/Resources.h"
#include "engine/Time.h"

namespace Sticker::UI {

void Timer::Initialize() {
    isPaused = false;
    IsRunning = false;
    currentTime = Mode == CountMode::CountDown ? Duration : 0;
    Initialized.Invoke(currentTime);
}

void Timer::StartTick() {
    // The time is not reset, so this also resumes after a pause; a fresh run needs Initialize
    // first.
    isPaused = false;
    IsRunning = true;
    Started.Invoke();
}

void Timer::PauseTick() {
    isPaused = true;
    Paused.Invoke();
}

void Timer::StopTick() {
    isPaused = false;
    IsRunning = false;
    // Snaps to the exact end: a countdown at 0.01 with a 0.03 frame ticks -0.02, then reads 0 when
    // Stopped fires.
    currentTime = Mode == CountMode::CountDown ? 0 : Duration;
    Stopped.Invoke();
}

void Timer::OnFrame() {
    if (!IsRunning || isPaused) return;
    const float dt = engine::Time::deltaTime();
    currentTime += Mode == CountMode::CountDown ? -dt : dt;
    Ticked.Invoke(currentTime);
    if (Mode == CountMode::CountDown ? currentTime <= 0 : currentTime >= Duration) StopTick();
}

void Timer::OnRemoved() {
    Started.Clear();
    Paused.Clear();
    Stopped.Clear();
    Initialized.Clear();
    Ticked.Clear();
}

void Timer::ReadFields(engine::FieldReader& fields) {
    int mode = static_cast<int>(Mode);
    fields.Read("Mode", mode);
    // Any value other than 1 counts down.
    Mode = mode == 1 ? CountMode::CountUp : CountMode::CountDown;
    fields.Read("Duration", Duration);
}

}  // namespace Sticker::UI
