#pragma once
// A sound clip: a name, a length in seconds, and the samples the mixer plays. Clips are shared
// and compared by identity; while a device lives, one resource path always gives the same clip.
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class FieldReader;
class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    AudioClip(std::string name, double length, std::shared_ptr<Mix_Chunk> samples = nullptr)
        : name_(std::move(name)), length_(length), samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    // Null for clips that only a silent or recording device plays.
    Mix_Chunk* samples() const { return samples_.get(); }

    // "Audio/click" reads content/resources/Audio/click(.wav|.ogg) through the current audio
    // device; null, with the reason in the log, when there is no such clip.
    static AudioClipPtr Load(std::string_view path);
    // A clip without samples, for tests.
    static AudioClipPtr Make(std::string name, double length);

private:
    std::string name_;
    double length_;
    std::shared_ptr<Mix_Chunk> samples_;
};

// A clip field of a template: the clip's resource path, loaded when the template is read.
void ReadClip(const FieldReader& fields, std::string_view key, AudioClipPtr& clip);

}  // namespace engine
