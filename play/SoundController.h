#pragma once
// The sounds of level play: the scene's music and effects through the shared audio player (which
// applies the player's mute settings), and the two level-complete jingles on its own source.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/Object.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

class SoundController : public Vemo::SceneSingleton<SoundController> {
public:
    static constexpr const char* kTypeName = "Sticker.SoundController";

    engine::AudioClipPtr bgm, pickup, wrong, correct, complete, complete2x, resultConfetti, openChest, clock;
    float completeVolume = 0.6f;

    engine::AudioSource* Source() const { return audioSource.Get(); }

    void RePlayMusic();
    void PlayPickupSFX() { Play(pickup); }
    void PlayWrongSFX() { Play(wrong); }
    void PlayCorrectSFX() { Play(correct); }
    void PlayClockSFX() { Play(clock); }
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
