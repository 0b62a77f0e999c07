#pragma once
// A countdown (from Duration to 0) or a count-up (from 0 to Duration) on scaled frame time, so it
// stands still while the game's time scale is 0. It ticks every frame while running and stops by
// itself at its end.
#include "engine/Component.h"
#include "engine/Event.h"

namespace Sticker::UI {

class Timer : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.Timer";
    enum class CountMode { CountDown = 0, CountUp = 1 };

    CountMode Mode = CountMode::CountDown;
    float Duration = 1;
    float currentTime = 0;
    bool isPaused = false;
    bool IsRunning = false;

    engine::Event<> Started, Paused, Stopped;
    engine::Event<float> Initialized;
    engine::Event<float> Ticked;

    void Initialize();
    void StartTick();
    void PauseTick();
    void StopTick();

    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace Sticker::UI
