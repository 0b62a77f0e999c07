/*
 * Counts button taps with a routine: the first tap starts Count, later ones only raise clickCount,
 * and Count compares it with the threshold each frame until the time window ends.
 */
#include "app/debug/ClickCounter.h"

#include "app/Events.h"
#include "app/GeneralManager.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/Routine.h"

namespace Sticker {

void ClickCounter::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("targetButton", targetButton);
    fields.Read("clickCountThreshold", clickCountThreshold);
    fields.Read("timeWindow", timeWindow);
}

void ClickCounter::OnStarted() {
    if (targetButton) targetButton->onClick.AddListener([this] { OnButtonClick(); }, this);
}

void ClickCounter::OnRemoved() {
    // The listener captures this, so it must go before the component does.
    if (targetButton) targetButton->onClick.RemoveAll(this);
}

void ClickCounter::OnButtonClick() {
    if (!GeneralManager::IsDebug()) return;
    // One routine at a time; a second would reset clickCount to 1.
    if (counting_) {
        ++clickCount;
        return;
    }
    StartRoutine(Count());
}

engine::Routine ClickCounter::Count() {
    counting_ = true;
    const float start = engine::Time::time();
    // The tap that started the routine is the first one counted.
    clickCount = 1;
    while (engine::Time::time() - start <= timeWindow) {
        if (clickCount >= clickCountThreshold) {
            Events::OPENGM().Invoke();
            break;
        }
        co_await engine::NextFrame();
    }
    counting_ = false;
    clickCount = 0;
}

}  // namespace Sticker
