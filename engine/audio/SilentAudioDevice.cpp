/*
 * Simulates playback on the clock without any output. Nothing runs in the background: each public
 * voice call first runs EndFinished, which removes the voices whose time is up, and then does its
 * own work. Every change is passed to Changed, which derived devices may override.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {

double SilentAudioDevice::Now() { return Clock::Current().MonotonicSeconds(); }

AudioClipPtr SilentAudioDevice::Decode(const std::string& file, const std::string& name) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) {
        SDL_FreeWAV(buffer);
        // The samples are freed at once; only their byte count matters. At 44100 Hz, stereo, 16
        // bits, 176400 bytes make one second.
        const double perSecond = double(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
        return std::make_shared<const AudioClip>(name, perSecond > 0 ? bytes / perSecond : 0.0);
    }
    // Only a .wav that fails to load is an error. Other formats get length 0, so a voice of theirs
    // that does not loop ends at the next call.
    if (std::filesystem::path(file).extension() == ".wav") {
        Log::Error("Audio: clip " + file + " is unreadable: " + SDL_GetError());
        return nullptr;
    }
    // Compressed clips are not decoded when nothing is heard; their length is unknown.
    return std::make_shared<const AudioClip>(name, 0.0);
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioDevice::EndFinished() {
    const double now = Now();
    std::vector<const Voice*> ended;
    for (const auto& [id, v] : voices_)
        if (!v.settings.loop && !v.pausedAt && now - v.start >= v.clip->length()) ended.push_back(&v);
    // The map has no useful order, so ends are reported by the time they happened, and by id when
    // the times are equal.
    std::sort(ended.begin(), ended.end(), [](const Voice* a, const Voice* b) {
        const double ea = a->start + a->clip->length(), eb = b->start + b->clip->length();
        return ea != eb ? ea < eb : a->id < b->id;
    });
    std::vector<VoiceId> ids;
    for (const Voice* v : ended) {
        Changed(VoiceChange::End, *v, v->start + v->clip->length());
        ids.push_back(v->id);
    }
    // Erased only after the reports, since ended points into voices_.
    for (VoiceId id : ids) voices_.erase(id);
}

VoiceId SilentAudioDevice::Play(const AudioClipPtr& clip, const VoiceSettings& settings) {
    EndFinished();
    if (!clip) return 0;
    const VoiceId id = NewVoiceId();
    const Voice& v = voices_.emplace(id, Voice{id, clip, settings, Now(), std::nullopt}).first->second;
    Changed(VoiceChange::Play, v, v.start);
    return id;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    EndFinished();
    Voice* v = Find(voice);
    // Setting the value a voice already has reports nothing.
    if (!v || v->settings.volume == volume) return;
    v->settings.volume = volume;
    Changed(VoiceChange::Volume, *v, Now());
}

void SilentAudioDevice::SetMuted(VoiceId voice, bool muted) {
    EndFinished();
    Voice* v = Find(voice);
    if (!v || v->settings.muted == muted) return;
    v->settings.muted = muted;
    Changed(muted ? VoiceChange::Mute : VoiceChange::Unmute, *v, Now());
}

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
    EndFinished();
    Voice* v = Find(voice);
    if (!v || v->pausedAt.has_value() == paused) return;
    const double now = Now();
    if (paused) {
        v->pausedAt = now;
    } else {
        // Moving start by the length of the pause keeps the played time right: started at 10,
        // paused at 12 and resumed at 15, start becomes 13, so 2 seconds count as played.
        v->start += now - *v->pausedAt;
        v->pausedAt.reset();
    }
    Changed(paused ? VoiceChange::Pause : VoiceChange::Resume, *v, now);
}

void SilentAudioDevice::Stop(VoiceId voice) {
    EndFinished();
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Reported before the erase, because Changed reads the voice.
    Changed(VoiceChange::Stop, it->second, Now());
    voices_.erase(it);
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) {
    EndFinished();
    return Find(voice) != nullptr;
}

}  // namespace engine
