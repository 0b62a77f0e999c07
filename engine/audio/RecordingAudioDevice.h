#pragma once
// A silent audio device that keeps a journal of what would have been heard, each entry stamped
// with the run's clock and frame, so tests can check fades, effects and mutes.
#include <string>
#include <vector>

#include "engine/audio/SilentAudioDevice.h"

namespace engine {

struct AudioEvent {
    VoiceChange kind;
    double time;       // clock seconds; an end is stamped with the moment its clip ran out
    long long frame;   // engine frame in which it was noticed, 0 outside a run
    VoiceId voice;
    std::string source;
    std::string clip;
    float volume;      // the voice's volume after the change
    bool muted;
    bool loop;

    // "frame 12 t=0.200 volume Music/bgm 0.375 loop", for test messages.
    std::string ToString() const;
};

class RecordingAudioDevice final : public SilentAudioDevice {
public:
    std::string_view Name() const override { return "recording"; }

    const std::vector<AudioEvent>& Events();
    // The entries of one source (the name of the source's object), optionally of one kind.
    std::vector<AudioEvent> Events(std::string_view source);
    std::vector<AudioEvent> Events(std::string_view source, VoiceChange kind);
    void Clear() { events_.clear(); }

protected:
    void Changed(VoiceChange change, const Voice& voice, double at) override;

private:
    std::vector<AudioEvent> events_;
};

}  // namespace engine
