/*
 * Checks how the audio manager loads, clamps and stores its volumes and switches. The fixture
 * installs a recording device and a settings store that prefixes keys, then Start brings up the
 * framework and returns the manager. Tests look at the engine's settings directly, where the
 * prefix shows which values went through the installed store. Settings meant to be found at launch
 * must be written before Start is called.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "foundation/framework/AudioManager.h"
#include "foundation/framework/FrameworkPrefs.h"
#include "foundation/framework/GI.h"
#include "support/TestEngine.h"

using TiravoFramework::AudioManager;
using TiravoFramework::FrameworkPrefs;

namespace {

// The SDK's store stands here for the one the SDK installs: keys gain a prefix.
struct PrefixedPrefs : FrameworkPrefs {
    // Reads and writes add the same prefix before going to the base class, so callers use plain
    // keys while the engine's settings hold the prefixed ones.
    std::int32_t GetInt(const std::string& key, std::int32_t d) const override { return FrameworkPrefs::GetInt("G_" + key, d); }
    float GetFloat(const std::string& key, float d) const override { return FrameworkPrefs::GetFloat("G_" + key, d); }
    void SetInt(const std::string& key, std::int32_t v) override { FrameworkPrefs::SetInt("G_" + key, v); }
    void SetFloat(const std::string& key, float v) override { FrameworkPrefs::SetFloat("G_" + key, v); }
};

struct FrameworkAudioTest : ::testing::Test {
    engine::RecordingAudioDevice device;  // outlives the engine
    testing_support::TestEngine t;
    FrameworkAudioTest() {
        engine::AudioDevice::SetCurrent(&device);
        FrameworkPrefs::Install(std::make_shared<PrefixedPrefs>());
    }
    // This body runs before the members are destroyed, so the global pointer to the device is
    // cleared while the device still exists.
    ~FrameworkAudioTest() override { engine::AudioDevice::SetCurrent(nullptr); }
    engine::Prefs& prefs() { return engine::Prefs::Current(); }
    // Kept apart from the constructor so that a test can store settings between the two.
    AudioManager& Start() {
        TiravoFramework::GI::Init();
        t.Frames(1);
        return *AudioManager::Instance();
    }
};

TEST_F(FrameworkAudioTest, TheFirstLaunchStoresVolumesOfPointEightWithBothSwitchesOn) {
    AudioManager& audio = Start();
    EXPECT_EQ(prefs().GetInt("AudioManagerFirstLauch", 0), 1);
    EXPECT_FALSE(prefs().HasKey("G_AudioManagerFirstLauch"));  // a plain setting, no prefix
    // The default of -1 lies outside the volume range, so a key that was never written cannot pass
    // for a stored value.
    EXPECT_FLOAT_EQ(prefs().GetFloat("G_tq_bgmVolumeKey", -1), 0.8f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("G_tq_effectVolumeKey", -1), 0.8f);
    EXPECT_FLOAT_EQ(audio.MusicSource()->volume(), 0.8f);
    EXPECT_TRUE(audio.SwitchBGMAudio());
    EXPECT_TRUE(audio.SwitchEffectAudio());
    EXPECT_TRUE(audio.MusicSource()->enabled());
    EXPECT_FALSE(prefs().HasKey("G_tq_switchBGMKey"));  // nothing writes a switch until it is set
}

TEST_F(FrameworkAudioTest, ALaterLaunchReadsTheStoredSettingsBack) {
    // Marks the first launch as done, so the 0.8 defaults are not written over the values below.
    prefs().SetInt("AudioManagerFirstLauch", 1);
    prefs().SetFloat("G_tq_bgmVolumeKey", 0.25f);
    // Switches are stored inverted: 1 means off. A missing key read as 0 therefore means on, as
    // the effects switch shows further down.
    prefs().SetInt("G_tq_switchBGMKey", 1);
    // No stored effects volume: it reads as 0.
    AudioManager& audio = Start();
    EXPECT_FLOAT_EQ(audio.VolumeBGM(), 0.25f);
    EXPECT_FLOAT_EQ(audio.VolumeEffect(), 0.0f);
    // The 0 read for the missing volume was also written back; without the key this would give -1.
    EXPECT_FLOAT_EQ(prefs().GetFloat("G_tq_effectVolumeKey", -1), 0.0f);
    EXPECT_FALSE(audio.SwitchBGMAudio());
    EXPECT_FALSE(audio.MusicSource()->enabled());
    EXPECT_TRUE(audio.SwitchEffectAudio());

    // Music off: PlayBGM sets the source up and does not play.
    audio.PlayBGM(engine::AudioClip::Make("tune", 5), true);
    EXPECT_EQ(audio.MusicSource()->clip()->name(), "tune");
    EXPECT_FALSE(audio.MusicSource()->isPlaying());
}

TEST_F(FrameworkAudioTest, WritesAreClampedAndStored) {
    AudioManager& audio = Start();
    const std::pair<float, float> volumes[] = {{-0.5f, 0}, {1.7f, 1}, {0.3f, 0.3f}};
    for (auto [in, stored] : volumes) {
        // Each row goes through both setters, and the stored value and the music source must agree
        // on the clamped result: 1.7 becomes 1, -0.5 becomes 0.
        audio.SetVolumeBGM(in);
        audio.SetVolumeEffect(in);
        EXPECT_FLOAT_EQ(prefs().GetFloat("G_tq_bgmVolumeKey", -1), stored);
        EXPECT_FLOAT_EQ(prefs().GetFloat("G_tq_effectVolumeKey", -1), stored);
        EXPECT_FLOAT_EQ(audio.MusicSource()->volume(), stored);
    }
    audio.SetSwitchBGMAudio(false);
    audio.SetSwitchEffectAudio(false);
    EXPECT_EQ(prefs().GetInt("G_tq_switchBGMKey", -1), 1);
    EXPECT_EQ(prefs().GetInt("G_tq_SwitchEffectAudioKey", -1), 1);
    audio.SetSwitchEffectAudio(true);
    EXPECT_EQ(prefs().GetInt("G_tq_SwitchEffectAudioKey", -1), 0);
}

TEST_F(FrameworkAudioTest, AMissingMusicPathIsReportedOnceAndASecondCopySetsNothingUp) {
    AudioManager& audio = Start();
    engine::LogCapture log;
    audio.PlayBGM("Audio/none", true);
    audio.PlayBGM("Audio/none", true);
    // Both calls use the same path, and the second adds no line to the log.
    EXPECT_EQ(log.Count("音效[Audio/none]未找到，请检测"), 1);

    // With the key gone, a copy that ran the set-up would take this for a first launch and write
    // the key again.
    prefs().DeleteKey("AudioManagerFirstLauch");
    auto& copy = engine::GameObject::Create("AudioManager2").AddComponent<AudioManager>();
    t.Frames(1);
    EXPECT_EQ(AudioManager::Instance(), &audio);
    EXPECT_EQ(copy.MusicSource(), nullptr);
    EXPECT_FALSE(prefs().HasKey("AudioManagerFirstLauch"));  // the copy ran no first-launch set-up
}

}  // namespace
