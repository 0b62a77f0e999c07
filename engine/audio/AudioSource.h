#pragma once
// A sound source on an object: its own clip (Play, Stop, Pause, looping) and any number of
// overlapping one-shots, all following the source's volume and mute flag. Muting keeps every
// voice running; only what is heard changes. Disabling or destroying the source stops it.
//
// Template fields: "clip" (resource path), "volume", "mute", "loop", "playOnAwake".
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    static constexpr const char* kTypeName = "AudioSource";

    AudioSource() = default;
    // A copy has the settings, not the sounds.
    AudioSource(const AudioSource& o);

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the source's own clip; one-shots go on.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);        // applies from the next Play
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    // The source's own clip sounds (not paused).
    bool isPlaying() const;
    // Starts the own clip from its beginning, replacing what it was playing.
    void Play();
    // Stops the own clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    void ReadFields(FieldReader& fields) override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    void SetPaused(bool paused);
    // The voices that still play, each with its volume scale.
    std::vector<std::pair<VoiceId, float>>& Voices();

    AudioClipPtr clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    VoiceId own_ = 0;
    std::vector<std::pair<VoiceId, float>> oneShots_;
};

}  // namespace engine

namespace engine {
// Makes AudioSource known to templates by name.
void RegisterAudioTypes();
}  // namespace engine
