/*
 * Hands clip loading to the current audio device and lets a template field name its clip by path.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Resources.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

AudioClipPtr AudioClip::Load(std::string_view path) { return AudioDevice::Current().LoadClip(path); }

AudioClipPtr AudioClip::Make(std::string name, double length) {
    return std::make_shared<const AudioClip>(std::move(name), length);
}

void ReadClip(const FieldReader& fields, std::string_view key, AudioClipPtr& clip) {
    std::string path;
    fields.Read(key, path);
    // An empty path leaves clip untouched; a failed load sets it to null.
    if (!path.empty()) clip = AudioClip::Load(path);
}

}  // namespace engine
