// The full-screen fade: real-time fades in and out, one of each at a time, touches blocked from
// ShowFade to HideFade.
#include <gtest/gtest.h>

#include "KvtControllerFixture.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "foundation/kvt/FadeController.h"

namespace kvt_test {
namespace {

// 1/16 s frames: a fade moves alpha by exactly 0.25 a frame, so a full fade is 4 frames (0.25 s).
constexpr float kDt = 1.0f / 16;

// Builds a full-screen button on one canvas and the fade layer on a canvas with sorting order 50.
// A click counted by the button therefore means that the layer let the touch through.
struct FadeControllerTest : ::testing::Test {
    testing_support::TestEngine t;
    Kvt::FadeController* fade = nullptr;
    engine::CanvasGroup* group = nullptr;
    int clicksBelow = 0;
    std::vector<std::string> actions;

    FadeControllerTest() {
        InstallUi();
        auto& canvas = render_test::MakeCanvas("UICanvas");
        auto& below = render_test::MakeImage(canvas, "Below", {1, 0, 0, 1}, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        below.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { ++clicksBelow; });
        auto& layer = render_test::MakeImage(render_test::MakeCanvas("FadeCanvas", 50), "Fade", {0, 0, 0, 1}, {0, 0},
                                             {1, 1}, {0, 0}, {0, 0});
        group = &layer.gameObject().AddComponent<engine::CanvasGroup>();
        fade = &layer.gameObject().AddComponent<Kvt::FadeController>();
        fade->canvasGroup = group;
        layer.gameObject().SetActive(false);  // hidden until shown
        engine::Time::SetTimeScale(0);      // fades run on real time
        Frames(1);                          // the canvases are laid out when drawn
    }
    bool Shown() const { return fade->gameObject().activeSelf(); }
    void Frames(int n) { t.Frames(n, kDt); }
    // Visibility is read when the action runs, not when Note is called, so the recorded text tells
    // whether the layer was still active at that moment.
    Kvt::FadeController::Action Note(std::string what) {
        return [this, what] { actions.push_back(what + (Shown() ? " (shown)" : " (hidden)")); };
    }
    // Returns the clicks from this tap alone. The two frames it runs also move a fade in progress
    // by 0.5, which the callers must count in.
    int ClicksAfterTap() {
        const int before = clicksBelow;
        engine::Input::InjectPress({100, 100});
        engine::Input::InjectRelease({100, 100});
        Frames(2);
        return clicksBelow - before;
    }
};

TEST_F(FadeControllerTest, ShowFadeFadesInOverAQuarterSecondAfterItsDelayThenRunsTheActionOnce) {
    for (int delay : {0, 3}) {
        SCOPED_TRACE(delay);
        actions.clear();
        fade->gameObject().SetActive(false);
        // A leftover alpha shows that ShowFade itself resets it to 0, before any frame runs.
        group->alpha = 0.7f;
        fade->ShowFade(Note("in"), delay);
        EXPECT_TRUE(Shown());
        EXPECT_FLOAT_EQ(group->alpha, 0);
        // The delay is counted in frames: with 3, three frames pass unchanged and the next three
        // bring alpha to 3 x 0.25 = 0.75.
        Frames(delay + 3);
        EXPECT_FLOAT_EQ(group->alpha, 0.75f);
        EXPECT_TRUE(actions.empty());
        Frames(1);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        EXPECT_EQ(actions, (std::vector<std::string>{"in (shown)"}));
        Frames(5);
        EXPECT_EQ(actions.size(), 1u);
        EXPECT_TRUE(Shown());
    }
}

TEST_F(FadeControllerTest, ASecondShowFadeKeepsTheRunningFadeAndDropsItsAction) {
    fade->ShowFade(Note("first"), 0);
    Frames(2);
    fade->ShowFade(Note("second"), 0);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "the running fade is not restarted";
    // Two frames finish the fade only if it kept its progress; a restarted one would need four.
    // The second action is dropped, not queued.
    Frames(2);
    EXPECT_EQ(actions, (std::vector<std::string>{"first (shown)"}));
}

TEST_F(FadeControllerTest, HideFadeHalfwayThroughAFadeInJumpsToOpaqueAndFadesOut) {
    fade->ShowFade(Note("in"), 0);
    Frames(2);
    fade->HideFade(Note("out"), 0);
    // Alpha is already 1 when HideFade returns, so the fade-out takes its full four frames even
    // though the fade-in had reached only 0.5.
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Frames(3);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_TRUE(Shown());
    Frames(1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(Shown());
    // The action runs just before the layer goes; the fade-in's action never runs.
    EXPECT_EQ(actions, (std::vector<std::string>{"out (shown)"}));
    // Enough frames for the interrupted fade-in to have ended, had it still been running.
    Frames(4);
    EXPECT_EQ(actions.size(), 1u);
}

// The action is dropped as well, so a caller must not rely on it to continue when the layer may
// already be hidden.
TEST_F(FadeControllerTest, HideFadeOnAHiddenLayerDoesNothingAtAll) {
    fade->HideFade(Note("out"), 0);
    Frames(6);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(Shown());
}

TEST_F(FadeControllerTest, ASecondHideFadeSetsAlphaBackToOneAndTheRunningFadeGoesOn) {
    fade->ShowFade({}, 0);
    Frames(4);
    fade->HideFade(Note("first"), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    fade->HideFade(Note("second"), 0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The running fade steps down from the group's current alpha. Setting it back to 1 after two
    // frames costs four more, six in all, and the action that then runs is still the first one.
    Frames(3);
    EXPECT_TRUE(actions.empty());
    Frames(1);
    EXPECT_EQ(actions, (std::vector<std::string>{"first (shown)"}));
    EXPECT_FALSE(Shown());
}

TEST_F(FadeControllerTest, TouchesAreBlockedFromShowFadeAndPassFromHideFadeWhileStillVisible) {
    EXPECT_EQ(ClicksAfterTap(), 1);
    fade->ShowFade({}, 0);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_EQ(ClicksAfterTap(), 0) << "blocked while fading in";
    // The tap has already used two frames of the fade-in, so these four are more than enough to
    // finish it.
    Frames(4);
    fade->HideFade({}, 0);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(ClicksAfterTap(), 1) << "free while fading out";
    // Two frames into the fade-out alpha is about 0.5, so the counted click passed through a layer
    // that was still visible.
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace kvt_test
