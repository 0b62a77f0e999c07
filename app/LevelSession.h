#pragma once
// What the app flow sees of the level session: the level scene's controller, which the level-play
// layer derives from this base and which registers as its scene singleton. Absent while no level
// scene is loaded.
#include <cstdint>

#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class LevelMode;

class LevelSession : public Vemo::SceneSingleton<LevelSession> {
public:
    // The level being played.
    const LevelMode* CurrentLevelMode = nullptr;
    std::int64_t CurrentLevel = 0;
    // The level has been set up; the loading screen waits for it before it turns the page out.
    bool isInit = false;
    // The fail popup's revive was taken.
    bool isRevive = false;
    // Cleared before a lost level is left, so that its progress is not saved.
    bool isAllowedToSave = true;

    // Around a rewarded video: the countdown stops (Events::STARTGAMETIME(false)) and the level
    // pauses, then the other way round. The level-play layer adds its own pause. Once the level
    // has ended the resume restarts no countdown (a popup over the result must not time it out).
    void PauseInVideo();
    void UnPauseInVideo();
    // Won or lost, and not revived; the level-play layer fills it.
    virtual bool HasLevelEnded() const { return false; }
    // Leaves the level for the menu; once the page is in, the stores are saved. The level-play
    // layer adds its level-fail report.
    virtual void GoToMenu();
    // Debug placements: one sticker, three, or all but the last ten; the level-play layer fills them.
    virtual void DebugCheatSpawnOne() {}
    virtual void DebugCheatSpawnThree() {}
    virtual void DebugCheatSpawnAll() {}

protected:
    virtual void PauseGame() {}
    virtual void UnpauseGame() {}
};

// The level scene's music and effects as the app sees them; the level-play layer's
// `SoundController` derives from it.
class LevelSounds : public Vemo::SceneSingleton<LevelSounds> {
public:
    // While the app's background music is on, stops and restarts it.
    virtual void RePlayMusic() = 0;
    virtual void PlayClockSFX() = 0;
};

}  // namespace Sticker
