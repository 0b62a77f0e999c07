/*
 * Exercises clip loading and voice playback on three kinds of audio device. The recording device
 * loads the shipped clips and refuses bad paths, the silent one takes over when no driver opens,
 * and the mixer runs on SDL's dummy driver so that no sound hardware is needed. Environment
 * changes last for one test and must be made before a device is opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so it must outlive the object, as a string literal does.
    // The old value is copied, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct AudioDeviceTest : ::testing::Test {
    testing_support::TestEngine t;
};

// Every clip the game names ships in content/resources/Audio and reads with its length.
TEST_F(AudioDeviceTest, ShippedClipsLoadWithTheirLengths) {
    RecordingAudioDevice device;
    struct Case { const char* path; double length; };
    for (const Case& c : {Case{"Audio/click", 0.04}, Case{"Audio/clock", 0.08}, Case{"Audio/currency_reward", 0.36},
                          Case{"Audio/currency_arrive", 0.14}, Case{"Audio/bgm", 2.0}}) {
        AudioClipPtr clip = device.LoadClip(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        EXPECT_NEAR(clip->length(), c.length, 0.001) << c.path;
        EXPECT_EQ(clip, device.LoadClip(c.path)) << "the same path gives the same clip";
    }
    // The name is the last part of the path, without the extension.
    EXPECT_EQ(device.LoadClip("Audio/click")->name(), "click");
    EXPECT_EQ(device.LoadClip("Audio/click.wav")->name(), "click");
}

TEST_F(AudioDeviceTest, MissingOrUnsafeClipPathsGiveNoClip) {
    RecordingAudioDevice device;
    EXPECT_EQ(device.LoadClip("Audio/nothing_here"), nullptr);
    EXPECT_TRUE(t.log().Contains("Audio: no clip at Audio/nothing_here"));
    for (const char* bad : {"../Audio/click", "/etc/passwd", "Audio/../../x", ""}) {
        EXPECT_EQ(device.LoadClip(bad), nullptr) << bad;
        EXPECT_TRUE(t.log().Contains("Audio: refused clip path")) << bad;
        // Cleared each round, so that every path has to log a refusal of its own.
        t.log().Clear();
    }
}

TEST_F(AudioDeviceTest, WithoutAnAudioDeviceTheGameFallsBackToSilence) {
    // SDL takes its driver from this variable, and an unknown name makes opening audio fail on any
    // machine.
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    auto device = AudioDevice::Open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Name(), "silent");
    EXPECT_TRUE(t.log().Contains("Audio: no audio device ("));
    // It still keeps time: a clip plays for its length.
    AudioClipPtr clip = device->LoadClip("Audio/clock");
    ASSERT_NE(clip, nullptr);
    VoiceId voice = device->Play(clip, {});
    EXPECT_TRUE(device->IsPlaying(voice));
    // Longer than the clip's 0.08 s, so the voice has run out.
    t.Seconds(0.1);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_F(AudioDeviceTest, MixerPlaysStopsAndControlsVoices) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto mixer = MixerAudioDevice::Create(error);
    // An SDL built without the dummy driver skips the test instead of failing it.
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here: " << error;
    AudioClipPtr clip = mixer->LoadClip("Audio/bgm");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->samples(), nullptr);
    EXPECT_NEAR(clip->length(), 2.0, 0.001);

    VoiceId music = mixer->Play(clip, {0.5f, false, true, "music"});
    VoiceId effect = mixer->Play(clip, {1.0f, true, false, "effects"});
    // Voice id 0 means that nothing was started.
    ASSERT_NE(music, 0u);
    ASSERT_NE(effect, 0u);
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->SetVolume(music, 0.25f);
    mixer->SetMuted(effect, false);
    mixer->SetPaused(music, true);
    EXPECT_TRUE(mixer->IsPlaying(music));  // paused is not ended
    mixer->Stop(music);
    EXPECT_FALSE(mixer->IsPlaying(music));
    // Both voices play the same clip, yet stopping one leaves the other running.
    EXPECT_TRUE(mixer->IsPlaying(effect));
    // A clip without samples (made for another device) is not played.
    EXPECT_EQ(mixer->Play(AudioClip::Make("bare", 1), {}), 0u);
    // Many overlapping sounds get channels of their own.
    for (int i = 0; i < 40; ++i) EXPECT_NE(mixer->Play(clip, {}), 0u);
    // The sounds started since must not have taken the channel of a voice still in use.
    EXPECT_TRUE(mixer->IsPlaying(effect));
}

}  // namespace
