// The game's button: click sound and the game base's click event before the button's own click.
#include "KvtControllerFixture.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "foundation/kvt/ButtonEx.h"

namespace kvt_test {
namespace {

// A separate base because bases are built from left to right: listed first, it installs the device
// before KvtControllerTest is built and destroys it after that one is gone.
struct WithAudio {
    engine::RecordingAudioDevice device;  // outlives the engine
    WithAudio() { engine::AudioDevice::SetCurrent(&device); }
};

struct ButtonExTest : WithAudio, KvtControllerTest {
    Kvt::ButtonEx* button = nullptr;
    std::vector<std::string> calls;

    explicit ButtonExTest() {
        InstallUi();
        auto& canvas = render_test::MakeCanvas("UICanvas");
        auto& image = render_test::MakeImage(canvas, "Play", {1, 0, 0, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 40});
        button = &image.gameObject().AddComponent<Kvt::ButtonEx>();
        button->onClick.AddListener([this] { calls.push_back("onClick"); });
    }
    // The sound is set in the callback given to Boot, and the game's click handler is added
    // afterwards, once kvt can be used. Both handlers write to the same list, so its order is the
    // order of the events.
    void BootWithClick(engine::AudioClipPtr click) {
        Boot([&](Kvt::KvtController& k) { k.soundClick = std::move(click); });
        kvt->onButtonExClicked.Add([this](engine::Transform& clicked) {
            calls.push_back(&clicked == &button->transform() ? "game click on the button" : "game click elsewhere");
        });
        // Drops whatever was recorded during the boot, so ClicksHeard counts only what the taps
        // cause.
        device.Clear();
    }
    std::size_t ClicksHeard() { return device.Events("Effects", engine::VoiceChange::Play).size(); }
};

TEST_F(ButtonExTest, AClickPlaysTheClickSoundAndRaisesTheGameEventBeforeTheButtonsOwn) {
    BootWithClick(engine::AudioClip::Make("click", 0.1));
    Tap(t, {100, 100});

    EXPECT_EQ(calls, (std::vector<std::string>{"game click on the button", "onClick"}));
    ASSERT_EQ(ClicksHeard(), 1u);
    EXPECT_EQ(device.Events("Effects", engine::VoiceChange::Play)[0].clip, "click");
}

TEST_F(ButtonExTest, ADisabledButtonIsSilentAndRaisesNothing) {
    BootWithClick(engine::AudioClip::Make("click", 0.1));
    // Switched off after the boot, so the sound and both handlers are in place and only the
    // button's state can keep them quiet.
    button->SetInteractable(false);
    Tap(t, {100, 100});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ClicksHeard(), 0u);
}

TEST_F(ButtonExTest, WithoutAClickSoundTheEventsStillRun) {
    BootWithClick(nullptr);
    Tap(t, {100, 100});
    EXPECT_EQ(calls, (std::vector<std::string>{"game click on the button", "onClick"}));
    EXPECT_EQ(ClicksHeard(), 0u);
}

}  // namespace
}  // namespace kvt_test
