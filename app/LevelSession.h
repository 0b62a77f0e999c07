#pragma once
// What the app flow sees of the level session: the level scene's controller, which the level-play
// layer derives from this base and which registers as its scene singleton. Absent while no level
// scene is loaded.
#include <cstdint>

#include "engine/Object.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class LevelMode;
class LevelSession;

// One popup's hold on the running level. The level stays paused while any hold is taken, and its
// countdown stays stopped while any video hold is; each hold releases only what it took, once, so
// a popup closing over another never resumes the level under it. Without a level it holds nothing.
class LevelPause {
public:
    LevelPause() = default;
    // A copy (of a component that owns one) holds nothing.
    LevelPause(const LevelPause&) {}
    LevelPause& operator=(const LevelPause&) { return *this; }
    ~LevelPause() { Release(); }

    // video: the countdown stops too (Events::STARTGAMETIME(false)). Nothing when held already.
    void Take(bool video);
    void Release();
    bool IsHeld() const { return held_; }

private:
    engine::Ref<LevelSession> level_;
    bool held_ = false;
    bool video_ = false;
};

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
    // These take and release the session's own video hold; popups keep their own LevelPause.
    void PauseInVideo();
    void UnPauseInVideo();
    // The session's own video hold (PauseInVideo) is taken.
    bool HoldsVideoPause() const { return ownVideoHold_; }
    // Holds taken (video ones among them).
    int PauseHolds() const { return pauseHolds_; }
    int VideoPauseHolds() const { return videoHolds_; }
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

private:
    friend class LevelPause;
    void Hold(bool video);
    void Unhold(bool video);
    int pauseHolds_ = 0, videoHolds_ = 0;
    bool ownVideoHold_ = false;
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
