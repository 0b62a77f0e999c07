// The level's sounds on the recording audio device: music by the app's switch, effects through
// the shared player, the complete jingles on the controller's own source at 0.6, muted with the
// effects.
#include "PlayFixture.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/vemo/AudioManager.h"
#include "play/SoundController.h"

namespace play_test {
namespace {

using engine::VoiceChange;
using Sticker::LevelMode;
using Sticker::SoundController;

class Sounds : public PlayRun {
protected:
    void SetUp() override {
        // From this call on, whatever asks for the current device gets the recorder, so the base
        // set-up already runs against it.
        engine::AudioDevice::SetCurrent(&device);
        PlayRun::SetUp();
        Vemo::AudioManager::RegisterTypes();
    }
    // The device is a member of the fixture and dies with it, so the global pointer is cleared
    // while the device still exists.
    void TearDown() override { engine::AudioDevice::SetCurrent(nullptr); }
    // Whatever must hold while the level loads, such as the music switch, has to be set before
    // this call.
    SoundController& Start() {
        Select(LevelMode::Normal, 1);
        LoadGame();
        app.Frames(3);
        EXPECT_NE(SoundController::Instance(), nullptr);
        return *SoundController::Instance();
    }
    // Reduces one source's events to clip names in the order recorded. Only Play events count
    // unless another kind is passed.
    std::vector<std::string> Clips(const std::string& source, VoiceChange kind = VoiceChange::Play) {
        std::vector<std::string> out;
        for (const auto& e : device.Events(source, kind)) out.push_back(e.clip);
        return out;
    }
    engine::RecordingAudioDevice device;
};

TEST_F(Sounds, EffectsGoThroughTheSharedPlayerAndMusicStarts) {
    SoundController& sound = Start();
    // The whole list is compared, so a second start of the music would fail as surely as none.
    EXPECT_EQ(Clips("Music"), (std::vector<std::string>{"bgm"}));
    sound.PlayPickupSFX();
    sound.PlayWrongSFX();
    sound.PlayCorrectSFX();
    sound.PlayResultConfettiSFX();
    sound.PlayOpenChestSFX();
    app.Frames(1);
    EXPECT_EQ(Clips("Effects"), (std::vector<std::string>{"pickup", "wrong", "correct", "resultConfetti", "openChest"}));
}

TEST_F(Sounds, WithTheMusicSwitchOffNothingStartsTheMusic) {
    // Created before Start, so the switch is already off when the level loads and would start its
    // music.
    auto& appController = engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    appController.toggleBGM = false;
    SoundController& sound = Start();
    sound.RePlayMusic();
    app.Frames(3);
    EXPECT_TRUE(Clips("Music").empty());
    appController.toggleBGM = true;
    sound.RePlayMusic();
    app.Frames(3);
    // A single entry also shows that the two refused starts were not kept and played later.
    EXPECT_EQ(Clips("Music"), (std::vector<std::string>{"bgm"}));
}

TEST_F(Sounds, JinglesPlayOnTheOwnSourceAtSixTenthsMutedWithTheEffects) {
    SoundController& sound = Start();
    const std::string own = sound.gameObject().name();
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        Vemo::SecurePrefs::SetBool(Kvt::KvtController::PrefsMuteSFX, muted);
        // One controller serves both passes, so the first pass's events are dropped before the
        // second is counted.
        device.Clear();
        sound.PlayCompleteSFX();
        sound.PlayComplete2xSFX();
        app.Frames(1);
        auto plays = device.Events(own, VoiceChange::Play);
        // Two plays are expected in the muted pass as well: a muted jingle still plays and carries
        // a flag, it is not left out.
        ASSERT_EQ(plays.size(), 2u);
        EXPECT_EQ(plays[0].clip, "complete");
        EXPECT_EQ(plays[1].clip, "complete2x");
        for (const auto& e : device.Events(own)) {
            EXPECT_EQ(e.muted, muted) << e.ToString();
        }
        EXPECT_FLOAT_EQ(sound.Source()->volume(), 0.6f);
        EXPECT_TRUE(Clips("Effects").empty());
    }
}

}  // namespace
}  // namespace play_test
