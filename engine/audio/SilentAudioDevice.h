#pragma once
// An audio device with no output: voices start, change and end as they would on the mixer (a
// voice that does not loop ends when its clip's length has passed on the run's clock), but
// nothing is heard. Used when the machine has no audio device.
#include <optional>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

// What happens to a voice, as a listener would notice it.
enum class VoiceChange { Play, Stop, End, Volume, Mute, Unmute, Pause, Resume };

class SilentAudioDevice : public AudioDevice {
public:
    std::string_view Name() const override { return "silent"; }

    VoiceId Play(const AudioClipPtr& clip, const VoiceSettings& settings) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) override;

protected:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        VoiceSettings settings;
        double start;                  // clock seconds, moved on by pauses
        std::optional<double> pausedAt;
    };

    // Only the length of the clip is read (WAV header); other formats count as length 0.
    AudioClipPtr Decode(const std::string& file, const std::string& name) override;
    // Called for every change a listener would hear; `at` is when it happened.
    virtual void Changed(VoiceChange change, const Voice& voice, double at) {}

    static double Now();
    // Ends the voices whose clip ran out by now.
    void EndFinished();

private:
    Voice* Find(VoiceId id);

    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace engine
