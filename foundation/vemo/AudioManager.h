#pragma once
// The game base's music and effects player, kept across scenes and reached through
// Singleton<AudioManager>::Instance(). One track plays at a time; a new track waits in a queue and
// is brought in by a cross-fade that moves the volume a step each frame (frame time is not used,
// so a fade lasts a number of frames, not seconds). Effects play on a second source. The mute
// flags live on the two sources; the game base controller sets them from the stored settings.
//
// The template "Singletons/Vemo.AudioManager" supplies the two sources; an instance made without
// it gets a looping music source and an effects source of its own.
#include <deque>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"
#include "foundation/vemo/Singleton.h"

namespace Vemo {

class AudioManager : public Singleton<AudioManager> {
public:
    static constexpr const char* kTypeName = "Vemo.AudioManager";
    // The music volume at the end of a fade-in.
    static constexpr float MaxVolume = 0.5f;

    // Makes this type and AudioSource known to templates.
    static void RegisterTypes();

    // Queues the track unless it is the current one (a track still fading in is not yet current).
    void PlayMusic(engine::AudioClipPtr music);
    // Stops the music source and forgets the current track; the queue and a running change stay.
    void StopMusic();
    // false: once, over whatever the effects source plays. true: as the effects source's own clip,
    // replacing the previous one; one-shots go on.
    void Play(const engine::AudioClipPtr& clip, bool uninterruptible);
    void Play(const engine::AudioClipPtr& clip, float volumeScale);

    void MuteMusic();
    void UnmuteMusic();
    bool IsMusicMuted() const;
    void MuteSFX();
    void UnmuteSFX();
    bool IsSFXMuted() const;
    void SetMusicVolume(float volume);

    bool IsMusicTransitioning() const { return isMusicTransitioning; }
    const engine::AudioClipPtr& CurrentMusic() const { return currentMusic; }
    const std::deque<engine::AudioClipPtr>& MusicQueue() const { return musicQueue; }
    engine::AudioSource* MusicSource() const { return audioSource.Get(); }
    engine::AudioSource* SfxSource() const { return sfxAudioSource.Get(); }

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Routine ChangeMusic(engine::AudioClipPtr music);
    engine::AudioSource& AddSource(const char* name, bool loop, float volume);

    bool isMusicTransitioning = false;
    std::deque<engine::AudioClipPtr> musicQueue;  // oldest first
    engine::AudioClipPtr currentMusic;              // the track that last finished fading in
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> sfxAudioSource;
};

}  // namespace Vemo
