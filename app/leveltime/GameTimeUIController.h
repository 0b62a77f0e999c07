#pragma once
// The level's timer label in the HUD: "mm:ss" on every tick and addition, a punch on an addition,
// and a red/white blink while the last ten seconds run.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Text;
}

namespace Sticker {

class GameTimeUIController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.GameTimeUIController";
    static void RegisterTypes();

    // Whole minutes and seconds, each with at least two digits ("02:05"); 0 below 0.
    static std::string TimeText(int seconds) { return MinutesSeconds(seconds, true); }
    // The same with the minutes as a plain number when !twoDigitMinutes ("2:05").
    static std::string MinutesSeconds(int seconds, bool twoDigitMinutes);

    engine::Ref<engine::Text> _timeLabel;
    bool IsStart = false;

    void SetTimeLabel(int seconds);
    void Animation(int seconds);
    void TimeColorAnimation(bool isShow);

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Sequence colorAction;
};

}  // namespace Sticker
