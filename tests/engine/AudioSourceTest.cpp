/*
 * Drives audio sources against a device that records every voice change instead of making sound. A
 * source has at most one voice for its own clip and any number of overlapping one-shots, and its
 * volume, mute and stop reach all of them. The tests compare the recorded events in order, with
 * their volumes and times. Simulated frames move the clock, so clip ends and pauses can be worked
 * out exactly.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Turns events into readable text for the messages of failed checks.
std::vector<std::string> Lines(const std::vector<AudioEvent>& events) {
    std::vector<std::string> out;
    for (const AudioEvent& e : events) out.push_back(e.ToString());
    return out;
}

struct AudioSourceTest : ::testing::Test {
    RecordingAudioDevice device;  // outlives the engine, whose teardown stops the sources
    testing_support::TestEngine t;
    AudioClipPtr song = AudioClip::Make("song", 10);
    AudioClipPtr ping = AudioClip::Make("ping", 0.5);
    AudioClipPtr pong = AudioClip::Make("pong", 1.0);

    // The body runs after all members are built, so the recording device becomes the current one
    // once the test engine is up and before any source is created.
    AudioSourceTest() { AudioDevice::SetCurrent(&device); }
    AudioSource& NewSource(const char* name = "src") {
        return GameObject::Create(name).AddComponent<AudioSource>();
    }
    // (kind, clip) of every entry, to compare whole sequences.
    std::vector<std::pair<VoiceChange, std::string>> Kinds() {
        std::vector<std::pair<VoiceChange, std::string>> out;
        for (const AudioEvent& e : device.Events()) out.emplace_back(e.kind, e.clip);
        return out;
    }
};

TEST_F(AudioSourceTest, OwnClipIsReplacedByPlayWhileOneShotsOverlapUntilStop) {
    AudioSource& s = NewSource();
    s.SetClip(song);
    s.Play();
    s.PlayOneShot(ping);
    s.PlayOneShot(ping);
    // Restarting shows up as a Stop followed by a Play of the song, while both pings carry on.
    s.Play();  // restarts the own clip only
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    using K = VoiceChange;
    // The final Stop silences the own clip first and then the one-shots.
    EXPECT_EQ(Kinds(), (std::vector<std::pair<K, std::string>>{{K::Play, "song"},
                                                               {K::Play, "ping"},
                                                               {K::Play, "ping"},
                                                               {K::Stop, "song"},
                                                               {K::Play, "song"},
                                                               {K::Stop, "song"},
                                                               {K::Stop, "ping"},
                                                               {K::Stop, "ping"}}))
        << ::testing::PrintToString(Lines(device.Events()));
}

TEST_F(AudioSourceTest, VolumeAndMuteReachEveryVoiceAndMutingKeepsThemRunning) {
    AudioSource& s = NewSource();
    s.SetClip(song);
    s.SetLoop(true);
    s.Play();
    s.PlayOneShot(pong, 0.4f);
    // Drops the two Play entries, so that the indices below count only the changes of settings.
    device.Clear();
    s.SetVolume(0.5f);
    s.SetMute(true);
    s.SetVolume(2.0f);  // clamped
    auto events = device.Events();
    // Three changes reach two voices each, the song before the one-shot, which makes six entries.
    ASSERT_EQ(events.size(), 6u) << ::testing::PrintToString(Lines(events));
    EXPECT_EQ(events[0].clip, "song");
    EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
    // The source's volume multiplies the one-shot's scale: 0.5 x 0.4 = 0.2. After the clamp to 1.0
    // it is 0.4 again.
    EXPECT_FLOAT_EQ(events[1].volume, 0.2f);  // one-shot keeps its scale
    EXPECT_EQ(events[2].kind, VoiceChange::Mute);
    EXPECT_EQ(events[3].kind, VoiceChange::Mute);
    EXPECT_FLOAT_EQ(events[4].volume, 1.0f);
    EXPECT_FLOAT_EQ(events[5].volume, 0.4f);
    // The volume change made while muted does not bring the sound back.
    EXPECT_TRUE(events[5].muted);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
}

TEST_F(AudioSourceTest, ClipsEndAfterTheirLengthUnlessLoopingAndPausesDelayTheEnd) {
    AudioSource& once = NewSource("once");
    once.SetClip(pong);
    AudioSource& looped = NewSource("looped");
    looped.SetClip(pong);
    looped.SetLoop(true);
    AudioSource& paused = NewSource("paused");
    paused.SetClip(pong);
    // Starting at 0.6 rather than at zero tells an end time on the clock from a mere clip length.
    t.Frames(6, 0.1f);  // t = 0.6
    once.Play();
    looped.Play();
    paused.Play();
    t.Frames(2, 0.1f);
    paused.Pause();
    // A paused source does not count as playing, although its clip has not ended.
    EXPECT_FALSE(paused.isPlaying());
    t.Frames(5, 0.1f);  // 0.5 s paused
    paused.UnPause();
    t.Frames(5, 0.1f);  // t = 1.8
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_TRUE(paused.isPlaying());
    t.Frames(6, 0.1f);  // t = 2.4
    // The clip played 0.2 s before the pause at 0.8 and had 0.8 s left when it resumed at 1.3, so
    // it ends at 2.1.
    EXPECT_FALSE(paused.isPlaying());

    auto ends = device.Events("once", VoiceChange::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0].time, 1.6, 1e-6);  // stamped when the clip ran out, not when noticed
    auto pausedEnd = device.Events("paused", VoiceChange::End);
    ASSERT_EQ(pausedEnd.size(), 1u);
    EXPECT_NEAR(pausedEnd[0].time, 2.1, 1e-6);
    EXPECT_TRUE(device.Events("looped", VoiceChange::End).empty());
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesFallSilent) {
    AudioSource& a = NewSource("a");
    a.SetClip(song);
    a.Play();
    a.PlayOneShot(ping);
    a.gameObject().SetActive(false);
    // One Stop for the song and one for the ping.
    EXPECT_EQ(device.Events("a", VoiceChange::Stop).size(), 2u);
    a.Play();
    EXPECT_TRUE(t.log().Contains("AudioSource a: a disabled source cannot play"));
    // The refused Play adds nothing: the two entries are the song and the ping from before.
    EXPECT_EQ(device.Events("a", VoiceChange::Play).size(), 2u);

    AudioSource& b = NewSource("b");
    b.SetClip(song);
    b.Play();
    Destroy(b.gameObject());
    // The frame lets the destruction take place, and the source stops its voice on the way out.
    t.Frames(1);
    EXPECT_EQ(device.Events("b", VoiceChange::Stop).size(), 1u);
}

TEST_F(AudioSourceTest, TemplateSourcesReadTheirFieldsAndCopiesStartSilent) {
    // Comes before the template is read, so that the component type named in the JSON is known.
    RegisterAudioTypes();
    auto json = nlohmann::ordered_json::parse(R"({
        "name": "Jukebox",
        "components": [{"type": "AudioSource", "clip": "Audio/click", "volume": 0.3, "loop": true, "playOnAwake": true}]})");
    Resources::RegisterTemplate("Test/Jukebox", Resources::ReadTemplate(json, "test"));
    const GameObject* tmpl = Resources::LoadTemplate("Test/Jukebox");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(device.Events().empty());  // templates play nothing

    // The instance starts to play at once through playOnAwake, which the template itself did not
    // do.
    GameObject& first = Instantiate(*tmpl);
    auto plays = device.Events("Jukebox", VoiceChange::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "click");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    EXPECT_TRUE(plays[0].loop);

    // A copy of a playing object takes its settings, not its sounds: stopping the copy leaves
    // the original playing.
    AudioSource& copy = Instantiate(*first.GetComponent<AudioSource>());
    // If the copy had taken over the original's voice, this call would silence the original as
    // well.
    copy.Stop();
    EXPECT_TRUE(first.GetComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
}

}  // namespace
