// The level's key counter: it follows the stored balance, runs ahead of it for keys in flight, and
// its tip bubble hides 3 s after the last request to show it.
#include "ScreensFixture.h"
#include "screens/KeyCurrencyUIController.h"

namespace screens_test {
namespace {

using Sticker::LevelMode;
using Sticker::UserData;
using Sticker::UI::KeyCurrencyUIController;

// Every test loads the level first and then takes the counter from its singleton.
class KeyCounter : public ScreensRun {
protected:
    KeyCurrencyUIController& Counter() {
        auto* keys = KeyCurrencyUIController::Instance();
        EXPECT_NE(keys, nullptr);
        return *keys;
    }
};

TEST_F(KeyCounter, TheCountFollowsTheBalanceAndRunsAheadForKeysInFlight) {
    UserData::AddKeys(7, true, false);
    Play(LevelMode::Normal, 1);
    KeyCurrencyUIController& keys = Counter();
    EXPECT_EQ(keys.KeyCount, 7);
    ASSERT_NE(keys.GetPanelKey(), nullptr);
    EXPECT_EQ(keys.GetPanelKey()->GetCurrentValue(), 7);
    // Only the displayed count moves, from 7 to 10; the stored balance stays at 7.
    keys.AddKeyInstant(3);  // granted silently, flying in
    EXPECT_EQ(keys.KeyCount, 10);
    // A balance change puts the count back on the stored figure: 7 + 2 = 9, not 10 + 2 = 12. The
    // three keys in flight are dropped from it, and spending 4 then leaves 5.
    UserData::AddKeys(2, false, false);
    EXPECT_EQ(keys.KeyCount, 9);
    UserData::ConsumeKeys(4, false, false);
    EXPECT_EQ(keys.KeyCount, 5);
}

TEST_F(KeyCounter, ShowingTheBubbleAgainRestartsItsThreeSeconds) {
    Play(LevelMode::Normal, 1);
    KeyCurrencyUIController& keys = Counter();
    ASSERT_NE(keys.rectBubble, nullptr);
    EXPECT_FALSE(keys.rectBubble->gameObject().activeSelf());
    keys.ShowBubblePopup();
    app.Seconds(2);
    keys.ShowBubblePopup();
    // This is 4.5 s after the first request but 2.5 s after the second. A timer left over from the
    // first would have hidden the bubble at 3 s.
    app.Seconds(2.5);
    EXPECT_TRUE(keys.isBubbleVisible);
    EXPECT_TRUE(keys.rectBubble->gameObject().activeSelf());
    // Now 3.3 s after the second request, so the restarted time has run out.
    app.Seconds(0.8);
    EXPECT_FALSE(keys.isBubbleVisible);
    EXPECT_FALSE(keys.rectBubble->gameObject().activeSelf());
}

TEST_F(KeyCounter, TheAppsKeyPanelSwitchHidesThePanel) {
    auto& appController = engine::GameObject::Create("AppController").AddComponent<Sticker::AppController>();
    // Set before the level loads, so the counter finds the switch when it starts.
    appController.hidePanelKeys = true;
    Play(LevelMode::Normal, 1);
    KeyCurrencyUIController& keys = Counter();
    EXPECT_FALSE(keys.goPanel->activeSelf());
    // An explicit request still shows the panel, so the switch decides only how it starts.
    keys.ShowPanel();
    EXPECT_TRUE(keys.goPanel->activeSelf());
}

}  // namespace
}  // namespace screens_test
