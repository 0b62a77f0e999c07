#pragma once
// The framework's music and sound-effect player: one persistent behaviour that GI::Init creates
// on the object "AudioManager", with a music source and an effects source. Volumes (0..1) and the
// two switches live in the framework's store (FrameworkPrefs: the SDK's prefixed keys) so they
// survive restarts; the first launch stores volumes of 0.8. The game plays its own sounds through
// Vemo::AudioManager; this player's lasting effect is on those stored settings.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace TiravoFramework {

class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TiravoFramework.AudioManager";

    // The keys, as the SDK's store names them (stored with its game-name prefix).
    static constexpr const char* bgmVolumeKey = "tq_bgmVolumeKey";
    static constexpr const char* effectVolumeKey = "tq_effectVolumeKey";
    static constexpr const char* switchBGMKey = "tq_switchBGMKey";                   // 0 on, 1 off
    static constexpr const char* switchEffectAudioKey = "tq_SwitchEffectAudioKey";   // 0 on, 1 off
    // A plain stored setting: 1 once the volumes have been set up.
    static constexpr const char* FirstLaunchKey = "AudioManagerFirstLauch";

    // The registered player, or null.
    static AudioManager* Instance() { return instance_.Get(); }

    float VolumeBGM() const { return volume_bg; }
    void SetVolumeBGM(float value);
    float VolumeEffect() const { return volume_effect; }
    void SetVolumeEffect(float value);
    bool SwitchEffectAudio() const { return switchEffectAudio; }
    void SetSwitchEffectAudio(bool on);
    bool SwitchBGMAudio() const { return switchBGM; }
    void SetSwitchBGMAudio(bool on);

    // Effects (nothing while effects are off). Play replaces what the effects source plays;
    // PlayOneShot overlaps it.
    void Play(const std::string& effectPath);
    void Play(const engine::AudioClipPtr& clip);
    void PlayOneShot(const std::string& effectPath);
    void PlayOneShot(const engine::AudioClipPtr& clip);
    // Music: set up always, played only while music is on. A path asked for last time is ignored.
    void PlayBGM(const engine::AudioClipPtr& clip, bool loop);
    void PlayBGM(const std::string& bgmPath, bool loop);
    void PauseBGM();
    void StopBGM();
    void RestartBGM();

    engine::AudioSource* MusicSource() const { return _audioBackground.Get(); }
    engine::AudioSource* EffectSource() const { return _audioDialog.Get(); }

    void OnCreated() override;
    void OnStarted() override;

private:
    engine::AudioClipPtr LoadClip(const std::string& path) const;
    void PlayEffect(const engine::AudioClipPtr& clip, bool oneShot);
    void PlayPath(const std::string& effectPath, bool oneShot);
    void PlayClip(const engine::AudioClipPtr& clip, bool oneShot);

    static inline engine::Ref<AudioManager> instance_;

    engine::Ref<engine::AudioSource> _audioBackground;
    engine::Ref<engine::AudioSource> _audioDialog;
    std::string lastBGMPath;
    float volume_bg = 1;
    float volume_effect = 1;
    bool switchEffectAudio = false;
    bool switchBGM = false;
};

}  // namespace TiravoFramework
