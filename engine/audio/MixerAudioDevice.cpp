/*
 * Plays voices on SDL_mixer channels. Play picks a free channel, records the voice in voices_ and
 * its id in channelOwner_; the later calls go through ChannelOf, which checks both before touching
 * a channel. The two tables must change together, because a channel is reused once its voice has
 * ended.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {
constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Create(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // From here on each failure must undo the steps that succeeded before it.
    Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; without OGG support only OGG clips fail
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Made only after the audio opened, because the destructor closes it.
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    Uint16 format = 0;
    // The opened format can differ from the requested one, and Decode needs the real one to work
    // out lengths.
    Mix_QuerySpec(&d->frequency_, &format, &d->channels_);
    d->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    d->channelOwner_.assign(kChannels, 0);
    Log::Info(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver());
    return d;
}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipPtr MixerAudioDevice::Decode(const std::string& file, const std::string& name) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::Error("Audio: clip " + file + " is unreadable: " + Mix_GetError());
        return nullptr;
    }
    // Mix_LoadWAV converts samples to the output format, so its byte rate gives the length: 44100
    // Hz, 2 channels and 2 bytes make 176400 bytes a second, and a chunk of 352800 bytes lasts 2
    // seconds.
    const double perSecond = double(frequency_) * channels_ * bytesPerSample_;
    const double length = perSecond > 0 ? chunk->alen / perSecond : 0.0;
    return std::make_shared<const AudioClip>(name, length, std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk));
}

int MixerAudioDevice::ChannelOf(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return -1;
    const int ch = it->second.channel;
    // The owner check matters because a newer voice may be sounding on the same channel. A voice
    // that fails either test is forgotten here.
    if (channelOwner_[ch] == voice && Mix_Playing(ch)) return ch;
    voices_.erase(it);
    return -1;
}

void MixerAudioDevice::Apply(const Voice& v) {
    // MIX_MAX_VOLUME is 128, so volume 0.375 becomes level 48. Muting leaves v.volume alone, so
    // unmuting brings the old level back.
    const int level = v.muted ? 0 : static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(v.channel, level);
}

VoiceId MixerAudioDevice::Play(const AudioClipPtr& clip, const VoiceSettings& settings) {
    Mix_Chunk* chunk = clip ? clip->samples() : nullptr;
    if (!chunk) return 0;  // a clip made without samples
    int channel = -1;
    // Mix_Playing also counts paused channels, so a paused voice keeps its channel.
    for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch)
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
    if (channel < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
        channel = static_cast<int>(channelOwner_.size());
        // Doubling goes 32, 64, 128, 256 and stops there. The first new channel is the old size.
        channelOwner_.resize(channelOwner_.size() * 2, 0);
        Mix_AllocateChannels(static_cast<int>(channelOwner_.size()));
    }
    if (channel < 0) {
        Log::Warning("Audio: every channel is busy; " + clip->name() + " is not played");
        return 0;
    }
    // Drops the record of an ended voice that last used this channel.
    std::erase_if(voices_, [&](const auto& entry) { return entry.second.channel == channel; });
    Voice v{channel, settings.volume, settings.muted};
    Apply(v);  // before the channel starts, so it never sounds at an old level
    if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0) {
        Log::Warning("Audio: " + clip->name() + " cannot be played: " + Mix_GetError());
        return 0;
    }
    const VoiceId id = NewVoiceId();
    voices_.emplace(id, v);
    channelOwner_[channel] = id;
    return id;
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (ChannelOf(voice) < 0) return;
    Voice& v = voices_.at(voice);
    v.volume = volume;
    Apply(v);
}

void MixerAudioDevice::SetMuted(VoiceId voice, bool muted) {
    if (ChannelOf(voice) < 0) return;
    Voice& v = voices_.at(voice);
    v.muted = muted;
    Apply(v);
}

void MixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

void MixerAudioDevice::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelOwner_[ch] = 0;
    voices_.erase(voice);
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) { return ChannelOf(voice) >= 0; }

}  // namespace engine
