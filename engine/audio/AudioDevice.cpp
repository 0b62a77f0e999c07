/*
 * Holds the pointer to the current device, chooses between mixer and silence, and caches decoded
 * clips by path for each device.
 */
#include "engine/audio/AudioDevice.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"

namespace engine {
namespace {
AudioDevice* g_current = nullptr;
}

AudioDevice::~AudioDevice() {
    // Without this, Current would go on returning a destroyed device instead of the silent
    // fallback.
    if (g_current == this) g_current = nullptr;
}

AudioDevice& AudioDevice::Current() {
    if (g_current) return *g_current;
    static SilentAudioDevice none;
    return none;
}

void AudioDevice::SetCurrent(AudioDevice* device) { g_current = device; }

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    std::string error;
    if (auto mixer = MixerAudioDevice::Create(error)) return mixer;
    Log::Warning("Audio: no audio device (" + error + "); the game runs without sound");
    return std::make_unique<SilentAudioDevice>();
}

VoiceId AudioDevice::NewVoiceId() {
    // One counter serves every device and starts at 1, so 0 stays free for "no voice".
    static VoiceId last = 0;
    return ++last;
}

AudioClipPtr AudioDevice::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    if (!Resources::IsSafePath(path)) {
        Log::Error("Audio: refused clip path \"" + std::string(path) + "\"");
        return nullptr;
    }
    const std::string name = std::filesystem::path(path).stem().string();
    // The path is tried as given first, so "Audio/click.wav" works too. The first regular file
    // decides: if Decode fails, no further extension is tried and nothing is cached.
    for (const char* ext : {"", ".wav", ".ogg"}) {
        const std::string file = Resources::FilePath(std::string(path) + ext);
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) continue;
        AudioClipPtr clip = Decode(file, name);
        if (clip) clips_.emplace(std::string(path), clip);
        return clip;
    }
    Log::Error("Audio: no clip at " + std::string(path));
    return nullptr;
}

}  // namespace engine
