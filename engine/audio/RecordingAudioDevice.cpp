/*
 * Keeps each voice change as a journal entry with its time, frame and settings. SilentAudioDevice
 * reports the changes through Changed, and the Events overloads read them back, the filtered ones
 * copying what matches.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <cstdio>

#include "engine/Engine.h"

namespace engine {

std::string AudioEvent::ToString() const {
    // Indexed by the enum's value, so the order must match VoiceChange.
    static const char* const names[] = {"play", "stop", "end", "volume", "mute", "unmute", "pause", "resume"};
    char text[64];
    std::snprintf(text, sizeof text, "frame %lld t=%.3f %s ", frame, time, names[static_cast<int>(kind)]);
    char tail[32];
    std::snprintf(tail, sizeof tail, " %.4g%s%s", volume, muted ? " muted" : "", loop ? " loop" : "");
    return text + source + "/" + clip + tail;
}

void RecordingAudioDevice::Changed(VoiceChange change, const Voice& voice, double at) {
    Engine* engine = Engine::TryCurrent();
    // Names and settings are copied, so an entry outlives its voice.
    events_.push_back({change, at, engine ? engine->time().frameCount : 0, voice.id,
                       voice.settings.source, voice.clip->name(), voice.settings.volume, voice.settings.muted, voice.settings.loop});
}

const std::vector<AudioEvent>& RecordingAudioDevice::Events() {
    // Clips that ran out since the last call get their end entries before the journal is read.
    EndFinished();
    return events_;
}

std::vector<AudioEvent> RecordingAudioDevice::Events(std::string_view source) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : Events())
        if (e.source == source) out.push_back(e);
    return out;
}

std::vector<AudioEvent> RecordingAudioDevice::Events(std::string_view source, VoiceChange kind) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : Events(source))
        if (e.kind == kind) out.push_back(e);
    return out;
}

}  // namespace engine
