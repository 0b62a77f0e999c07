#pragma once
// What the list cards (BookUICell) and the placed cards of the tabbed menu (BookUI) decide alike:
// the Normal lock, the Hard lock and its text, a completed collection's first notice, the
// collection progress bar, the replay dialog and the download display.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/ProgressBarUI.h"

namespace Sticker {
class LevelMode;
}

namespace Sticker::CardRules {

// Level n waits for n - 1; after a Normal level opened by an advertisement it waits for both
// levels before it.
bool NormalLevelLocked(const LevelMode& mode, int level);

struct HardLock {
    bool locked = true;
    std::string requirement;  // "complete <the Normal level that opens it>"
};
// `who` names the card in the log line of a Normal level that is missing.
HardLock HardLevelLock(int hardLevel, const char* who);

// Whether the collection is complete; the first time a complete set that is not a coming-soon
// card is seen, `noticeNow` is set and the set is stored as noticed.
bool CollectionComplete(int collection, bool comingSoon, bool& noticeNow);

// The locked collection card's bar: hidden at once, filled two frames later while still locked
// and grown in when items are missing. `stillLocked` is asked then.
engine::Routine CollectionProgress(engine::Ref<ProgressBarUI> bar, int collection, std::function<bool()> stillLocked);

// The replay dialog of a completed level, when the scene has one.
void OpenReplay(const LevelMode& mode, int level, const char* who);

// The looping "preparing" fade of a download display (2 s a cycle, unscaled time).
void StartPreparingLoop(engine::Sequence& sequence, engine::Text* label);
// Slider and "{0}%" of a download fraction, clamped to 0..1 and cut to a whole percent.
void ShowDownloadFraction(engine::Slider* slider, engine::Text* percent, float fraction);

}  // namespace Sticker::CardRules
