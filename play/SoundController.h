#pragma once
// The sounds of level play: the scene's music and effects through the shared audio player (which
// applies the player's mute settings), and the two level-complete jingles on its own source.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/Object.h"
#include "app/LevelSession.h"

namespace Sticker {

class SoundController : public LevelSounds {
public:
    static constexpr const char* kTypeName = "Sticker.SoundController";

    static SoundController* Instance() { return dynamic_cast<SoundController*>(LevelSounds::Instance()); }

    engine::AudioClipPtr bgm, pickup, wrong, correct, complete, complete2x, resultConfetti, openChest, clock;
    float completeVolume = 0.6f;

    engine::AudioSource* Source() const { return audioSource.Get(); }

    void RePlayMusic() override;
    void PlayPickupSFX() { Play(pickup); }
    void PlayWrongSFX() { Play(wrong); }
    void PlayCorrectSFX() { Play(correct); }
    void PlayClockSFX() override { Play(clock); }
    void PlayResultConfettiSFX() { Play(resultConfetti); }
    void PlayOpenChestSFX() { Play(openChest); }
    void PlayCompleteSFX() { PlayJingle(complete); }
    void PlayComplete2xSFX() { PlayJingle(complete2x); }
    void StopCompleteSFX();

    void OnStarted() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    static void Play(const engine::AudioClipPtr& clip);
    static bool MusicOn();
    void PlayJingle(const engine::AudioClipPtr& clip);
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Sticker
