#pragma once
// Sound through SDL2_mixer: every voice is a mixer channel, clips are decoded into memory (WAV
// and OGG), and a voice's volume and mute set its channel's volume.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class MixerAudioDevice final : public AudioDevice {
public:
    // Null, with the reason in `error`, when SDL has no audio output to give.
    static std::unique_ptr<MixerAudioDevice> Create(std::string& error);
    ~MixerAudioDevice() override;

    std::string_view Name() const override { return "mixer"; }

    VoiceId Play(const AudioClipPtr& clip, const VoiceSettings& settings) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) override;

protected:
    AudioClipPtr Decode(const std::string& file, const std::string& name) override;

private:
    MixerAudioDevice() = default;
    struct Voice {
        int channel;
        float volume;
        bool muted;
    };
    // The voice's channel while the voice still owns it and it sounds; -1 otherwise.
    int ChannelOf(VoiceId voice);
    void Apply(const Voice& v);

    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;  // by channel
    int frequency_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 0;
};

}  // namespace engine
