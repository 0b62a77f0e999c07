// The revive and retry popups of the shipped "Game" scene over a peel level: when the revive's
// decline can be seen and pressed, what accept and decline do, and what every opening reports.
#include "ScreensFixture.h"
#include "Taps.h"
#include "engine/ui/UiSystem.h"
#include "screens/RetryUIController.h"
#include "screens/ReviveUIController.h"
#include "sdk/StoragerManager.h"

namespace screens_test {
namespace {

using Sticker::LevelMode;

class LossPopups : public ScreensRun {
protected:
    // The AppController is created before the level is loaded, so it is there from the level's
    // first frame.
    void SetUp() override {
        ScreensRun::SetUp();
        engine::UiSystem::Install(std::nullopt);
        engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
        Play(LevelMode::Daily, 1);
    }
    // The stored count of interstitials. Tests compare it before and after, since its starting
    // value is not theirs to set.
    static int Interstitials() {
        return TiravoSDK::StoragerManager::Instance().GetInt(TiravoSDK::StoragerManager::intersTime, 0, true);
    }
    // Counts the log lines of the report, so a test needs no hook in the analytics.
    int FailReports() { return app.log().Count("DataAnalytics.SetLevelTrack"); }
    // Works for both popups. The opening time is taken on the unscaled clock, the one RunTo
    // measures with.
    template <typename Popup> void Open(Popup& popup) {
        popup.Show([this] { ++accepted; }, [this] { ++declined; });
        openedAt = engine::Time::unscaledTime();
    }
    // Runs up to a time since the opening, not for a length of time, so frames spent in a tap do
    // not push later checks back. The small margin keeps a rounding error from adding a frame.
    void RunTo(double seconds) {
        while (engine::Time::unscaledTime() - openedAt < seconds - 1e-6) app.Frames(1);
    }

    int accepted = 0, declined = 0;
    double openedAt = 0;
};

// The steps bracket each change: the board between 0.1 s and 0.5 s, the decline's appearance
// between 1.85 s and 1.95 s, and its first answer between 1.95 s and 2.2 s.
TEST_F(LossPopups, TheRevivesDeclineShowsAtOnePointNineSecondsAnswersFromTwoPointFifteenAndAcceptLeavesThePopupUp) {
    auto* revive = Sticker::UI::ReviveUIController::Instance();
    ASSERT_NE(revive, nullptr);
    EXPECT_FALSE(revive->imageOverlay->gameObject().activeSelf());
    EXPECT_EQ(revive->canvasGroupBoard->alpha, 0);
    const int interstitials = Interstitials(), reports = FailReports();
    Open(*revive);
    EXPECT_EQ(Interstitials(), interstitials + 1);
    RunTo(0.1);
    EXPECT_TRUE(revive->imageOverlay->gameObject().activeSelf());
    EXPECT_EQ(revive->canvasGroupBoard->alpha, 0);
    RunTo(0.5);
    EXPECT_EQ(revive->canvasGroupBoard->alpha, 1);
    EXPECT_NEAR(revive->imageOverlay->color.a, 0.95f, 1e-4);
    EXPECT_TRUE(revive->shineEffectButtonAccept->isPlaying);
    // A second opening while it shows changes nothing.
    revive->Show([] { FAIL(); }, [] { FAIL(); });
    EXPECT_EQ(Interstitials(), interstitials + 1);
    EXPECT_TRUE(Tap(app, revive->buttonAccept));
    EXPECT_EQ(accepted, 1);
    // Accepting only reports the choice. The popup stays up, so the decline can still be followed
    // on the same opening.
    EXPECT_TRUE(revive->isShowing);

    RunTo(1.85);
    EXPECT_FALSE(revive->buttonDecline->gameObject().activeSelf());
    RunTo(1.95);
    EXPECT_TRUE(revive->buttonDecline->gameObject().activeSelf());
    // The button is visible but does not answer yet, so the tap must fail. The same tap works at
    // 2.2 s.
    EXPECT_FALSE(Tap(app, revive->buttonDecline));
    RunTo(2.2);
    EXPECT_TRUE(Tap(app, revive->buttonDecline));
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(revive->isShowing);
    EXPECT_FALSE(revive->canvasGroupBoard->interactable);
    app.Seconds(0.3);
    EXPECT_FALSE(revive->imageOverlay->gameObject().activeSelf());
    EXPECT_EQ(revive->canvasGroupBoard->alpha, 0);
    EXPECT_EQ(FailReports(), reports);  // the way to the menu reports the loss, not the popup
}

TEST_F(LossPopups, TheRetryReportsTheFailAndAsksForAnInterstitialOnEveryOpening) {
    auto* retry = Sticker::UI::RetryUIController::Instance();
    ASSERT_NE(retry, nullptr);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const int interstitials = Interstitials(), reports = FailReports();
        Open(*retry);
        // Shown again while open, with empty callbacks. The decline below must still reach the
        // first pair, and the report and the interstitial must count once.
        retry->Show([] {}, [] {});
        EXPECT_EQ(FailReports(), reports + 1);
        EXPECT_EQ(Interstitials(), interstitials + 1);
        RunTo(0.5);
        // Its decline is there from the start.
        EXPECT_TRUE(Tap(app, retry->buttonDecline));
        EXPECT_EQ(declined, opening);
        EXPECT_FALSE(retry->isShowing);
        // Lets the closing finish, so that the second round is a real new opening.
        app.Seconds(0.3);
    }
    EXPECT_EQ(accepted, 0);
}

}  // namespace
}  // namespace screens_test
