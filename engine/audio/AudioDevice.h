#pragma once
// Where sound goes. Sources (AudioSource) start voices on the current device: a voice is one
// playing clip with its own volume, mute flag and looping. Three devices:
//   MixerAudioDevice      SDL2_mixer on the system's audio output
//   SilentAudioDevice     no output at all (no audio device, CI); clips still take their time
//   RecordingAudioDevice  silent, and keeps a journal of what would have been heard (tests)
// Everything runs on the main thread; the mixer's own audio thread belongs to SDL_mixer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 is no voice

struct VoiceSettings {
    float volume = 1;
    bool muted = false;
    bool loop = false;
    std::string source;  // who plays it, for the log and the journal
};

class AudioDevice {
public:
    AudioDevice() = default;
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual std::string_view Name() const = 0;

    // The clip at a resource path ("Audio/click", extension optional), read once per device.
    AudioClipPtr LoadClip(std::string_view path);

    // 0 when the clip cannot be played.
    virtual VoiceId Play(const AudioClipPtr& clip, const VoiceSettings& settings) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetMuted(VoiceId voice, bool muted) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // False once the voice ended, was stopped, or never existed. A paused voice still plays.
    virtual bool IsPlaying(VoiceId voice) = 0;

    // The device sources play on; a silent one until a device is set.
    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device);
    // The mixer on the system's audio output, or, with a log line saying why, a silent device.
    static std::unique_ptr<AudioDevice> Open();

protected:
    // Reads the clip file; null (logged) when it cannot.
    virtual AudioClipPtr Decode(const std::string& file, const std::string& name) = 0;
    static VoiceId NewVoiceId();

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace engine
