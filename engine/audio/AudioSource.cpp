/*
 * Turns a source's settings into voices on the current device. The source's own clip lives in
 * own_, where 0 means no voice, and overlapping one-shots live in oneShots_ with their scales.
 * Setters store the value and then push it to the voices, while activation and removal start and
 * stop them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
AudioDevice& Device() { return AudioDevice::Current(); }
}  // namespace

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip_(o.clip_), volume_(o.volume_), mute_(o.mute_), loop_(o.loop_), playOnAwake_(o.playOnAwake_) {}

std::vector<std::pair<VoiceId, float>>& AudioSource::Voices() {
    // Ended one-shots are dropped on each access, so the list shrinks without a separate update
    // step.
    std::erase_if(oneShots_, [](const auto& v) { return !Device().IsPlaying(v.first); });
    return oneShots_;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (own_) Device().Stop(std::exchange(own_, 0));
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (own_) Device().SetVolume(own_, volume_);
    // The scale is kept apart from the source volume: volume 0.5 with scale 0.5 gives 0.25, and
    // raising the volume to 1 gives 0.5 again.
    for (auto& [voice, scale] : Voices()) Device().SetVolume(voice, volume_ * scale);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (own_) Device().SetMuted(own_, mute_);
    for (auto& [voice, scale] : Voices()) Device().SetMuted(voice, mute_);
}

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

bool AudioSource::isPlaying() const { return own_ && !paused_ && Device().IsPlaying(own_); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource " + gameObject().name() + ": a disabled source cannot play");
        return;
    }
    // A source has one own voice at most, so the old one is stopped before its id is replaced.
    if (own_) Device().Stop(std::exchange(own_, 0));
    paused_ = false;
    if (clip_) own_ = Device().Play(clip_, {volume_, mute_, loop_, gameObject().name()});
}

void AudioSource::Stop() {
    if (own_) Device().Stop(std::exchange(own_, 0));
    // Voices that already ended need no filtering here, because the devices ignore a Stop for an
    // id they no longer know.
    for (auto& [voice, scale] : oneShots_) Device().Stop(voice);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::SetPaused(bool paused) {
    paused_ = paused;
    if (own_) Device().SetPaused(own_, paused);
    for (auto& [voice, scale] : Voices()) Device().SetPaused(voice, paused);
}
void AudioSource::Pause() { SetPaused(true); }
void AudioSource::UnPause() { SetPaused(false); }

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource " + gameObject().name() + ": a disabled source cannot play");
        return;
    }
    // Loop is off whatever the source's setting, so a one-shot ends by itself. An id of 0 is not
    // recorded.
    if (VoiceId voice = Device().Play(clip, {volume_ * volumeScale, mute_, false, gameObject().name()}))
        Voices().emplace_back(voice, volumeScale);
}

void AudioSource::ReadFields(FieldReader& fields) {
    ReadClip(fields, "clip", clip_);
    fields.Read("volume", volume_);
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    fields.Read("mute", mute_);
    fields.Read("loop", loop_);
    fields.Read("playOnAwake", playOnAwake_);
}

void AudioSource::OnActivated() {
    if (playOnAwake_ && clip_) Play();
}
void AudioSource::OnDeactivated() { Stop(); }
void AudioSource::OnRemoved() { Stop(); }

}  // namespace engine

namespace engine {
void RegisterAudioTypes() { TypeRegistry::Register<AudioSource>(AudioSource::kTypeName); }
}  // namespace engine
