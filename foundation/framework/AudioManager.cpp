/*
 * Plays music through one source and effects through another, and keeps the volumes and switches
 * in FrameworkPrefs. OnCreated registers the first instance and adds the sources; OnStarted loads
 * the stored settings, and until it runs both switches are off unless a setter was called. The
 * effect overloads lead to PlayPath or PlayClip, which test the switch, and from there to
 * PlayEffect. Music goes through PlayBGM, whose path form remembers the last path and hands the
 * clip to the other.
 */
#include "foundation/framework/AudioManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/framework/FrameworkPrefs.h"

namespace TiravoFramework {
namespace {
float Clamp01(float v) { return v <= 0 ? 0.0f : std::min(v, 1.0f); }
}  // namespace

void AudioManager::OnCreated() {
    if (instance_) return;  // a second copy stays unregistered, without sources
    instance_ = this;
    engine::MarkPersistent(gameObject());
    _audioBackground = &gameObject().AddComponent<engine::AudioSource>();
    _audioDialog = &gameObject().AddComponent<engine::AudioSource>();
    _audioDialog->SetPlayOnAwake(false);
}

void AudioManager::OnStarted() {
    if (instance_.Get() != this) return;  // an unregistered copy has nothing to set up
    FrameworkPrefs& prefs = FrameworkPrefs::Current();
    // The flag reads 0 when it was never stored, which marks the first launch.
    if (engine::Prefs::Current().GetInt(FirstLaunchKey, 0) != 0) {
        SetVolumeBGM(prefs.GetFloat(bgmVolumeKey, 0));
        SetVolumeEffect(prefs.GetFloat(effectVolumeKey, 0));
    } else {
        engine::Prefs::Current().SetInt(FirstLaunchKey, 1);
        SetVolumeBGM(0.8f);
        SetVolumeEffect(0.8f);
        prefs.SetFloat(bgmVolumeKey, volume_bg);
        prefs.SetFloat(effectVolumeKey, volume_effect);
    }
    // The switches are stored inverted, 0 for on, so a key that was never written reads as on.
    switchEffectAudio = prefs.GetInt(switchEffectAudioKey, 0) == 0;
    switchBGM = prefs.GetInt(switchBGMKey, 0) == 0;
    if (_audioBackground) _audioBackground->SetEnabled(switchBGM);
}

void AudioManager::SetVolumeBGM(float value) {
    // Clamping comes first so that the source and the store get the same value: 1.5 becomes 1 and
    // -0.2 becomes 0.
    volume_bg = Clamp01(value);
    if (_audioBackground) _audioBackground->SetVolume(volume_bg);
    FrameworkPrefs::Current().SetFloat(bgmVolumeKey, volume_bg);
}

void AudioManager::SetVolumeEffect(float value) {
    volume_effect = Clamp01(value);  // the effects source takes it at its next play
    FrameworkPrefs::Current().SetFloat(effectVolumeKey, volume_effect);
}

void AudioManager::SetSwitchEffectAudio(bool on) {
    // This affects later plays only; the effects source is not touched, so a sound already playing
    // is not stopped here.
    switchEffectAudio = on;
    FrameworkPrefs::Current().SetInt(switchEffectAudioKey, on ? 0 : 1);
}

void AudioManager::SetSwitchBGMAudio(bool on) {
    switchBGM = on;
    // Turning music on enables the source but does not call Play; RestartBGM does that.
    if (_audioBackground) _audioBackground->SetEnabled(on);
    FrameworkPrefs::Current().SetInt(switchBGMKey, on ? 0 : 1);
}

engine::AudioClipPtr AudioManager::LoadClip(const std::string& path) const {
    engine::AudioClipPtr clip = engine::AudioClip::Load(path);
    if (!clip) engine::Log::Error("音效[" + path + "]未找到，请检测");
    return clip;
}

void AudioManager::PlayEffect(const engine::AudioClipPtr& clip, bool oneShot) {
    if (!_audioDialog) return;
    _audioDialog->SetVolume(volume_effect);
    if (oneShot) {
        _audioDialog->PlayOneShot(clip);
    } else {
        _audioDialog->SetClip(clip);
        _audioDialog->Play();
    }
}

void AudioManager::PlayPath(const std::string& effectPath, bool oneShot) {
    // The switch is tested before the clip is loaded, so with effects off nothing is loaded and no
    // missing clip is logged.
    if (!switchEffectAudio || effectPath.empty()) return;
    if (auto clip = LoadClip(effectPath)) PlayEffect(clip, oneShot);
}

void AudioManager::PlayClip(const engine::AudioClipPtr& clip, bool oneShot) {
    if (!switchEffectAudio) return;
    if (!clip) engine::Log::Error("音效_clip为 null，请检测");
    else PlayEffect(clip, oneShot);
}

void AudioManager::Play(const std::string& effectPath) { PlayPath(effectPath, false); }
void AudioManager::Play(const engine::AudioClipPtr& clip) { PlayClip(clip, false); }
void AudioManager::PlayOneShot(const std::string& effectPath) { PlayPath(effectPath, true); }
void AudioManager::PlayOneShot(const engine::AudioClipPtr& clip) { PlayClip(clip, true); }

void AudioManager::PlayBGM(const engine::AudioClipPtr& clip, bool loop) {
    if (!_audioBackground) return;
    // Clip, loop and volume are set even while music is off, so RestartBGM has the right track
    // once it is switched on.
    _audioBackground->SetClip(clip);
    _audioBackground->SetLoop(loop);
    _audioBackground->SetVolume(volume_bg);
    if (switchBGM) _audioBackground->Play();
}

void AudioManager::PlayBGM(const std::string& bgmPath, bool loop) {
    // The comparison is with the last path asked for, not with what is playing. After StopBGM the
    // same path does nothing here, and RestartBGM is the way to hear it again. Music started from
    // a clip leaves lastBGMPath unchanged.
    if (bgmPath.empty() || bgmPath == lastBGMPath) return;
    lastBGMPath = bgmPath;  // kept even when the clip is missing, so asking again does nothing
    if (auto clip = LoadClip(bgmPath)) PlayBGM(clip, loop);
}

void AudioManager::PauseBGM() {
    if (_audioBackground) _audioBackground->Pause();
}

void AudioManager::StopBGM() {
    if (_audioBackground) _audioBackground->Stop();
}

void AudioManager::RestartBGM() {
    if (switchBGM && _audioBackground) _audioBackground->Play();
}

}  // namespace TiravoFramework
