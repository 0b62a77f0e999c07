/*
 * Feeds queued tracks one at a time into a fade that is stepped once a frame, and plays effects on
 * a second source. PlayMusic only appends to musicQueue; OnFrame takes one track off and starts
 * ChangeMusic as a routine, and isMusicTransitioning holds back the next track until that routine
 * ends. OnCreated has to run before playing, muting or volume calls, because those use the two
 * sources without testing them.
 */
#include "foundation/vemo/AudioManager.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace Vemo {

void AudioManager::RegisterTypes() {
    engine::RegisterAudioTypes();
    engine::TypeRegistry::Register<AudioManager>(kTypeName);
}

void AudioManager::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("audioSource", audioSource);
    fields.ReadRef("sfxAudioSource", sfxAudioSource);
}

engine::AudioSource& AudioManager::AddSource(const char* name, bool loop, float volume) {
    auto& source = engine::GameObject::Create(name, &transform()).AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    source.SetVolume(volume);
    return source;
}

void AudioManager::OnCreated() {
    Singleton::OnCreated();
    musicQueue.clear();
    if (&Instance() != this) return;  // a duplicate, already on its way out
    // A source that is already set is kept; only a missing one is made.
    if (!audioSource) audioSource = &AddSource("Music", true, MaxVolume);
    if (!sfxAudioSource) sfxAudioSource = &AddSource("Effects", false, 1);
}

void AudioManager::OnFrame() {
    if (musicQueue.empty() || isMusicTransitioning) return;
    engine::AudioClipPtr next = std::move(musicQueue.front());
    musicQueue.pop_front();
    StartRoutine(ChangeMusic(std::move(next)));
}

engine::Routine AudioManager::ChangeMusic(engine::AudioClipPtr music) {
    // The same track can wait in the queue twice, since PlayMusic compares only with the current
    // one. The second entry ends here once the first has become current.
    if (isMusicTransitioning || music == currentMusic) co_return;
    isMusicTransitioning = true;
    engine::AudioSource& source = *audioSource;
    if (currentMusic) {
        // Multiplying by 0.75 never reaches zero, hence the cut-off at 0.1 and the explicit 0
        // afterwards. From 0.5 the steps run 0.375, 0.281, 0.211, 0.158, 0.119, 0.089, so six
        // frames.
        while (source.volume() > 0.1f) {
            source.SetVolume(source.volume() * 0.75f);
            co_await engine::NextFrame();
        }
        source.SetVolume(0);
    }
    // With nothing current the track starts at once at the present volume.
    source.SetClip(music);
    source.Play();
    // Each step closes a quarter of the gap to MaxVolume: from 0 it goes 0.125, 0.219, 0.289 and
    // so on, passing 0.45 on the ninth step. The gap only shrinks, so the exact value is set after
    // the loop.
    while (source.volume() < 0.45f) {
        source.SetVolume(source.volume() + (MaxVolume - source.volume()) * 0.25f);
        co_await engine::NextFrame();
    }
    source.SetVolume(MaxVolume);
    currentMusic = std::move(music);
    isMusicTransitioning = false;
}

void AudioManager::PlayMusic(engine::AudioClipPtr music) {
    if (music == currentMusic) return;
    musicQueue.push_back(std::move(music));
}

void AudioManager::StopMusic() {
    audioSource->Stop();
    // With no current track, the same music can be queued again and the next change skips the
    // fade-out.
    currentMusic.reset();
}

void AudioManager::Play(const engine::AudioClipPtr& clip, bool uninterruptible) {
    if (!uninterruptible) {
        sfxAudioSource->PlayOneShot(clip);
        return;
    }
    sfxAudioSource->SetClip(clip);
    sfxAudioSource->Play();
}

void AudioManager::Play(const engine::AudioClipPtr& clip, float volumeScale) { sfxAudioSource->PlayOneShot(clip, volumeScale); }

void AudioManager::MuteMusic() { audioSource->SetMute(true); }
void AudioManager::UnmuteMusic() { audioSource->SetMute(false); }
bool AudioManager::IsMusicMuted() const { return audioSource->mute(); }
void AudioManager::MuteSFX() { sfxAudioSource->SetMute(true); }
void AudioManager::UnmuteSFX() { sfxAudioSource->SetMute(false); }
bool AudioManager::IsSFXMuted() const { return sfxAudioSource->mute(); }
void AudioManager::SetMusicVolume(float volume) { audioSource->SetVolume(volume); }

}  // namespace Vemo
