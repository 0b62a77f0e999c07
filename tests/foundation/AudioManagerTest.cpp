/*
 * Runs Vemo::AudioManager on a recording device and checks the events it journals: which source
 * played, stopped or changed volume, in which frame and how loud. The fixture makes the device
 * current before it asks for the manager, so the manager's sources report to it. Most tests first
 * bring a track to full volume with StartWithA, which also empties the journal, then make their
 * requests, run frames and read the events by the name of the source.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "foundation/vemo/AudioManager.h"
#include "foundation/vemo/SecurePrefs.h"
#include "support/TestEngine.h"

using namespace engine;
using Vemo::AudioManager;

namespace {

// The journal as text, one event per line, for the messages of failing checks.
std::string Journal(RecordingAudioDevice& d) {
    std::string out;
    for (const AudioEvent& e : d.Events()) out += e.ToString() + "\n";
    return out;
}

// Members are destroyed in reverse order, so the device must be declared before the engine. The
// clips last 60 s, longer than any test runs, so no track ends by itself.
struct AudioManagerTest : ::testing::Test {
    RecordingAudioDevice device;  // outlives the engine
    testing_support::TestEngine t;
    AudioClipPtr a = AudioClip::Make("a", 60);
    AudioClipPtr b = AudioClip::Make("b", 60);
    AudioManager* am = nullptr;

    AudioManagerTest() {
        AudioDevice::SetCurrent(&device);
        // Must come before Instance, which builds the manager from a template that names this
        // component.
        AudioManager::RegisterTypes();
        am = &AudioManager::Instance();
    }
    // Plays `a` as the current track and empties the journal.
    void StartWithA() {
        // With no track playing there is no fade-out, so a single frame is enough to make it
        // current. A failed ASSERT leaves only this helper, and the test goes on.
        am->PlayMusic(a);
        t.Frames(1);
        ASSERT_EQ(am->CurrentMusic(), a);
        device.Clear();
    }
};

TEST_F(AudioManagerTest, InstanceComesFromTheSingletonTemplateWithBothSources) {
    // The shipped template, not the sources a manager makes without one (they look alike).
    const GameObject* tpl = Resources::LoadTemplate("Singletons/Vemo.AudioManager");
    ASSERT_NE(tpl, nullptr) << "the template Singletons/Vemo.AudioManager is missing";
    ASSERT_NE(tpl->GetComponent<AudioManager>(), nullptr);
    std::vector<std::string> sources;
    for (int i = 0; i < tpl->transform().childCount(); ++i) {
        const GameObject& child = tpl->transform().GetChild(i).gameObject();
        if (child.GetComponent<AudioSource>()) sources.push_back(child.name());
    }
    EXPECT_EQ(sources, (std::vector<std::string>{"Music", "Effects"}));
    ASSERT_NE(am->MusicSource(), nullptr);
    ASSERT_NE(am->SfxSource(), nullptr);
    EXPECT_EQ(am->MusicSource()->gameObject().name(), "Music");
    EXPECT_TRUE(am->MusicSource()->loop());
    EXPECT_FLOAT_EQ(am->MusicSource()->volume(), AudioManager::MaxVolume);
    EXPECT_EQ(am->SfxSource()->gameObject().name(), "Effects");
    EXPECT_EQ(&AudioManager::Instance(), am);
    EXPECT_TRUE(am->gameObject().scene()->IsPersistentScene());
}

TEST_F(AudioManagerTest, AManagerMadeWithoutTheTemplateMakesItsOwnSources) {
    // The fixture's manager has to go first, so that the one added below becomes the instance.
    DestroyImmediate(am->gameObject());
    auto& blank = GameObject::Create("Blank").AddComponent<AudioManager>();
    EXPECT_EQ(&AudioManager::Instance(), &blank);
    ASSERT_NE(blank.MusicSource(), nullptr);
    EXPECT_TRUE(blank.MusicSource()->loop());
    ASSERT_NE(blank.SfxSource(), nullptr);
    blank.PlayMusic(a);
    t.Frames(1);
    EXPECT_EQ(device.Events("Music", VoiceChange::Play).size(), 1u);
}

// The change spans the same number of frames whatever the frame rate: the fade uses no frame time.
class CrossFadeTest : public AudioManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(CrossFadeTest, ChangeFromAPlayingTrackLowersSwitchesAndRaisesFrameByFrame) {
    StartWithA();
    am->PlayMusic(b);
    // PlayMusic only queues the change. Its first step runs in the next frame.
    const long long first = Time::frameCount() + 1;
    // The change takes 16 frames. The other four must add no event, which the comparison of sizes
    // below checks.
    t.Frames(20, GetParam());

    struct Step { long long frame; VoiceChange kind; const char* clip; double volume; };
    std::vector<Step> expected;
    double v = 0.5;
    // Each frame keeps three quarters of the volume: 0.375, 0.281, 0.211, 0.158, 0.119, 0.089.
    for (int i = 0; i < 6; ++i) expected.push_back({first + i, VoiceChange::Volume, "a", v *= 0.75});  // to 0.089
    // The seventh frame does four things in this order: silence, stop the old track, start the new
    // one at zero, and take the first step up.
    expected.push_back({first + 6, VoiceChange::Volume, "a", 0});
    expected.push_back({first + 6, VoiceChange::Stop, "a", 0});
    expected.push_back({first + 6, VoiceChange::Play, "b", 0});
    v = 0;
    // Each frame closes a quarter of the gap to 0.5: 0.125, 0.219 and so on. Nine steps leave 0.5
    // x 0.75^9 = 0.038, hence 0.462, and the next frame sets 0.5 exactly.
    for (int i = 0; i < 9; ++i) expected.push_back({first + 6 + i, VoiceChange::Volume, "b", v += (0.5 - v) * 0.25});
    expected.push_back({first + 15, VoiceChange::Volume, "b", 0.5});  // the 16th frame of the change

    const auto music = device.Events("Music");
    // Must stop the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(music.size(), expected.size()) << Journal(device);
    for (std::size_t i = 0; i < music.size(); ++i) {
        EXPECT_EQ(music[i].frame, expected[i].frame) << music[i].ToString();
        EXPECT_EQ(music[i].kind, expected[i].kind) << music[i].ToString();
        EXPECT_EQ(music[i].clip, expected[i].clip) << music[i].ToString();
        EXPECT_NEAR(music[i].volume, expected[i].volume, 1e-5) << music[i].ToString();
    }
    EXPECT_NEAR(expected[5].volume, 0.089, 0.001);
    EXPECT_NEAR(expected[expected.size() - 2].volume, 0.462, 0.001);
    EXPECT_EQ(am->CurrentMusic(), b);
    EXPECT_FALSE(am->IsMusicTransitioning());
}

// The same expected frames hold for both rates, though 20 frames take a third of a second at one
// and a full second at the other.
INSTANTIATE_TEST_SUITE_P(FrameRates, CrossFadeTest, ::testing::Values(1.0f / 60, 1.0f / 20));

TEST_F(AudioManagerTest, FirstTrackStartsAtOnceAtThePresentVolume) {
    // From 0.2 the gap is 0.3. Seven steps leave 0.3 x 0.75^7 = 0.04 and the eighth frame sets
    // 0.5. From 0.48 the gap is so small that the first frame sets it.
    struct Case { float volume; int frames; };  // frames until the volume is 0.5
    for (Case c : {Case{0.2f, 8}, Case{0.48f, 1}}) {
        // Forgets the track of the previous round, so that the second case also starts without a
        // fade-out. The journal is cleared afterwards to drop the events of this setup.
        am->StopMusic();
        am->SetMusicVolume(c.volume);
        device.Clear();
        am->PlayMusic(a);
        const long long first = Time::frameCount() + 1;
        t.Frames(10);
        const auto music = device.Events("Music");
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music[0].kind, VoiceChange::Play) << Journal(device);
        EXPECT_FLOAT_EQ(music[0].volume, c.volume);
        EXPECT_EQ(music[0].frame, first);
        for (std::size_t i = 1; i < music.size(); ++i) EXPECT_GT(music[i].volume, music[i - 1].volume) << Journal(device);
        // The first frame counts as one, so eight frames end at first + 7.
        EXPECT_EQ(music.back().frame, first + c.frames - 1) << c.volume;
        EXPECT_FLOAT_EQ(music.back().volume, 0.5f);
    }
}

TEST_F(AudioManagerTest, RequestsForTheCurrentOrTheIncomingTrack) {
    StartWithA();
    am->PlayMusic(a);  // the current track: nothing
    EXPECT_TRUE(am->MusicQueue().empty());

    am->PlayMusic(b);
    t.Frames(1);  // the change to b has started
    am->PlayMusic(b);  // still fading in, so not current: queued
    EXPECT_EQ(am->MusicQueue().size(), 1u);
    // Enough for the 16-frame change and for the queued request, which finds b current by then and
    // ends without a second Play.
    t.Frames(20);
    EXPECT_TRUE(am->MusicQueue().empty());
    EXPECT_EQ(device.Events("Music", VoiceChange::Play).size(), 1u) << "the queued request ended at its first step";
    EXPECT_EQ(am->CurrentMusic(), b);

    // Stopping forgets the track, so asking for it again restarts it without a fade-out.
    device.Clear();
    am->StopMusic();
    EXPECT_EQ(am->CurrentMusic(), nullptr);
    am->PlayMusic(b);
    t.Frames(1);
    const auto music = device.Events("Music");
    // Just Stop and Play: the volume was already at its maximum, so there is no step up to record.
    ASSERT_EQ(music.size(), 2u) << Journal(device);
    EXPECT_EQ(music[0].kind, VoiceChange::Stop);
    EXPECT_EQ(music[1].kind, VoiceChange::Play);
    EXPECT_FLOAT_EQ(music[1].volume, AudioManager::MaxVolume);
}

TEST_F(AudioManagerTest, EffectsOverlapReplaceOrScale) {
    AudioClipPtr click = AudioClip::Make("click", 0.05);
    AudioClipPtr jingle = AudioClip::Make("jingle", 2);
    AudioClipPtr fanfare = AudioClip::Make("fanfare", 2);
    // A bool as second argument says whether to replace the effect started that way, and a number
    // scales the volume.
    am->Play(click, false);
    am->Play(click, false);
    am->Play(jingle, true);
    am->Play(fanfare, true);  // replaces the jingle; the clicks go on
    am->Play(click, 0.5f);
    auto fx = device.Events("Effects");
    // In order: two clicks, the jingle, its stop, the fanfare, and the click at half volume.
    ASSERT_EQ(fx.size(), 6u) << Journal(device);
    EXPECT_EQ(fx[3].kind, VoiceChange::Stop);
    EXPECT_EQ(fx[3].clip, "jingle");
    EXPECT_EQ(fx[4].clip, "fanfare");
    EXPECT_FLOAT_EQ(fx[5].volume, 0.5f);
    EXPECT_TRUE(am->SfxSource()->isPlaying());

    // Each click ends when its length has passed, stamped with the moment it ran out.
    t.Seconds(0.1);
    auto ends = device.Events("Effects", VoiceChange::End);
    // Only the three clicks end here. The jingle was stopped, which is a different event, and the
    // 2 s fanfare is still playing.
    ASSERT_EQ(ends.size(), 3u) << Journal(device);
    for (const AudioEvent& e : ends) {
        EXPECT_EQ(e.clip, "click");
        // No frame ran between the calls, so the three clicks share one start time.
        EXPECT_NEAR(e.time, fx[0].time + 0.05, 1e-9);
    }
}

// The game base applies the stored "mute" and "mute_sfx" to the two sources after loading the
// save data; muting changes only what is heard, so a change of track runs on.
TEST_F(AudioManagerTest, StoredMuteSettingsSilenceTheSourcesWhileTheFadeRuns) {
    StartWithA();
    // The settings can be read and written only after this.
    Vemo::SecurePrefs::Init();
    Vemo::SecurePrefs::SetBool("mute", true);
    Vemo::SecurePrefs::SetBool("mute_sfx", false);
    if (Vemo::SecurePrefs::GetBool("mute")) am->MuteMusic();
    if (Vemo::SecurePrefs::GetBool("mute_sfx")) am->MuteSFX();
    EXPECT_TRUE(am->IsMusicMuted());
    EXPECT_FALSE(am->IsSFXMuted());

    am->PlayMusic(b);
    t.Frames(20);
    am->Play(AudioClip::Make("click", 0.05), false);
    EXPECT_EQ(am->CurrentMusic(), b);
    const auto music = device.Events("Music");
    // The source was muted before the change was requested, so the mute comes first and the fade's
    // events all carry the flag.
    EXPECT_EQ(music.front().kind, VoiceChange::Mute);
    // Six steps down, the zero, nine steps up and the final 0.5: 17 volume events, as in the
    // audible fade.
    EXPECT_EQ(device.Events("Music", VoiceChange::Volume).size(), 6u + 1 + 9 + 1) << Journal(device);
    for (const AudioEvent& e : music) EXPECT_TRUE(e.muted) << e.ToString();
    EXPECT_FALSE(device.Events("Effects").front().muted);

    am->UnmuteMusic();
    EXPECT_EQ(device.Events("Music").back().kind, VoiceChange::Unmute);
    // The source already holds b when it is heard again, because the switch took place while it
    // was muted.
    EXPECT_EQ(device.Events("Music").back().clip, "b");
}

}  // namespace
