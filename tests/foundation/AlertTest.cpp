// Toasts, the loading panel and OK alerts, from the shipped templates, on the simulated clock.
#include <string>
#include <vector>

#include "FrameworkUiFixture.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Alert.h"
#include "foundation/framework/AlertLoading.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/AlertOK.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/GI.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/framework/UtilityRectUI.h"

using namespace TiravoFramework;

namespace framework_ui_test {
namespace {

// Adds only a shortcut to the alert manager. The clock, Tap and sceneTaps come from the shared
// fixture.
struct AlertTest : FrameworkUiTest {
    AlertManager& alerts() { return GI::Alert(); }
};

TEST_F(AlertTest, AToastGoesHalfASecondAfterItsTimeAndPlaysItsOutStateAsItGoes) {
    Alert* toast = alerts().Show("Saved", 1.6f);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageText()->text, "Saved");
    // The Ref turns false once the toast is destroyed, whereas the raw pointer would be left
    // dangling.
    engine::Ref<Alert> alive(toast);
    std::string lastState;  // what the animator played while the toast was still there
    // The hook holds references to locals of this test, so no frame may run after the test
    // returns. It stops writing once the toast is gone, which leaves the state of its last frame
    // in lastState.
    engine::Engine::Current().AddHook(engine::Engine::Phase::EndOfFrame, [&] {
        if (alive) lastState = alive->GetComponent<engine::Animator>()->currentState();
    });
    // The toast should go at 1.6 + 0.5 = 2.1 s. It is checked at 2.05 s, still there, and at 2.15
    // s, gone.
    t.Seconds(2.05);
    EXPECT_TRUE(alive);
    EXPECT_EQ(lastState, "AlertAnimationIn");  // the controller's first state
    t.Seconds(0.1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(lastState, "AlertAnimationOut");
}

TEST_F(AlertTest, TheBubbleIsAtLeast500WideAndAtMostAShareOfTheScreenWithTheLowerBoundFirst) {
    struct Case { float measured; int screen; float width; };
    // The share is 0.56 of the screen width: 604.8 on 1080 and 403.2 on 720. A text under 500 gets
    // 500 without a look at the share, so 450 on a 720 screen gives 500. Only a text past the
    // lower bound is cut to the share, so 900 there gives 403.2, narrower than the shorter text's
    // bubble.
    const Case cases[] = {
        {300, 1080, 500}, {550, 1080, 550}, {900, 1080, 604.8f},
        {300, 720, 500},  {450, 720, 500},  {900, 720, 403.2f},  // a narrow screen: under 500
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Alert::BubbleWidth(c.measured, c.screen), c.width) << c.measured << " on " << c.screen;

    // The shown toast's bubble takes that width from its own label.
    for (int screen : {1080, 720}) {
        // The size is set before the toast is shown, so its bubble is measured against this
        // screen.
        engine::Screen::SetSize(screen, 1920);
        Alert* toast = alerts().Show(std::string(60, 'W'), 1);
        const float measured = toast->messageText()->preferredWidth();
        ASSERT_GT(measured, 0.56f * screen) << "the text must be wider than the screen's share";
        EXPECT_FLOAT_EQ(Utility::RectUI::GetWidth(toast->bgImage()->gameObject()), 0.56f * screen);
    }
}

// The first call would hide the panel at 5 s. The second comes at 2 s and moves that to 7 s, so
// the panel must still show at 6.9 s and be gone at 7.1 s.
TEST_F(AlertTest, EachShowLoadingRestartsTheAutomaticHideWithItsOwnTimeout) {
    AlertLoading* panel = alerts().ShowLoading(5);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FALSE(panel->loadingText()->gameObject().activeSelf()) << "no message, no text";
    t.Seconds(2);
    EXPECT_EQ(alerts().ShowLoading(5, "Checking"), panel) << "one panel, reused";
    EXPECT_TRUE(panel->loadingText()->gameObject().activeSelf());
    EXPECT_EQ(panel->loadingText()->text, "Checking");
    t.Seconds(4.9);
    EXPECT_TRUE(panel->gameObject().activeSelf()) << "the first call's hide was stopped";
    t.Seconds(0.2);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(AlertTest, HideLoadingHidesAtOnceAndCancelsThePendingHide) {
    // Hiding must not create a panel just to hide it.
    alerts().HideLoading();  // before any panel: nothing
    EXPECT_EQ(alerts().loadingPanel(), nullptr);

    AlertLoading* panel = alerts().ShowLoading(5);
    t.Frames(1);
    Tap();
    EXPECT_EQ(sceneTaps, 0) << "the panel blocks the screen";
    t.Seconds(1);
    alerts().HideLoading();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    t.Frames(1);
    Tap();
    EXPECT_EQ(sceneTaps, 1);

    t.Seconds(2);
    // About 3 s after the first call. Three seconds later that call's hide at 5 s would have
    // struck if it were still pending, while the new one is not due for another 7 s.
    alerts().ShowLoading(10);
    t.Seconds(3);  // past the 5 s of the first call
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(AlertTest, OkAlertsReportTheButtonThatClosedThem) {
    // The last two fields are the expected numbers of calls to each callback, and press names the
    // child whose button is used.
    struct Case { bool withCancel; const char* press; int oks; int cancels; };
    const Case cases[] = {
        {false, "OkBtn", 1, 0},
        {true, "OkBtn1", 1, 0},
        {true, "CancelBtn", 0, 1},
    };
    for (const Case& c : cases) {
        int oks = 0, cancels = 0;
        AlertOK* alert = c.withCancel ? alerts().AlertOkAndCancel("Sure?", [&] { ++oks; }, [&] { ++cancels; })
                                      : alerts().AlertOK("Done", [&] { ++oks; });
        ASSERT_NE(alert, nullptr) << c.press;
        EXPECT_EQ(alert->DialogPath, "Prefabs/QD_LSAlertOK") << "the default reference is landscape";
        // The dialog holds two OK buttons: okBtn stands alone in the plain alert, and OkBtn1 is
        // the one pressed beside the cancel button.
        EXPECT_EQ(alert->okBtn->gameObject().activeSelf(), !c.withCancel);
        EXPECT_EQ(alert->cancelBtn->gameObject().activeSelf(), c.withCancel);
        EXPECT_EQ(alert->messageText->text, c.withCancel ? "Sure?" : "Done");
        t.Seconds(0.5);
        // Invoke calls the button's listeners directly, with no pointer input or hit test
        // involved.
        alert->GetCompoentWithPath<engine::Button>(c.press)->onClick.Invoke();
        EXPECT_EQ(oks + cancels, 0) << "the answer comes when the close animation ends";
        t.Seconds(0.35);
        EXPECT_EQ(oks, c.oks) << c.press;
        EXPECT_EQ(cancels, c.cancels) << c.press;
        // The next round depends on this, since an alert is refused while another dialog is open.
        EXPECT_FALSE(GI::DialogMgr().HasDialog());
        t.Frames(1);
    }
}

TEST_F(AlertTest, AnOkAlertWithoutCallbacksJustClosesAndASecondOneIsRefused) {
    // Empty callbacks are allowed: pressing a button then only closes the dialog.
    AlertOK* alert = alerts().AlertOkAndCancel("Sure?", {}, {});
    // The refusal is reported as a null return, and the alert already open stays usable, as the
    // press below shows.
    EXPECT_EQ(alerts().AlertOK("Again", {}), nullptr);
    alert->cancelBtn->onClick.Invoke();
    t.Seconds(0.35);
    EXPECT_FALSE(GI::DialogMgr().HasDialog());
}

TEST_F(AlertTest, TheShippedTemplatesHaveEveryPartTheCodeLooksUp) {
    alerts().Show("Hello", 1);
    alerts().ShowLoading(1, "Wait");
    // One upright and one wide reference, so that both alert templates are loaded. The log checks
    // after the loop then cover them together with the toast and the loading panel.
    for (engine::Vector2 reference : {engine::Vector2{1242, 2208}, engine::Vector2{1920, 1080}}) {
        FrameworkConfig::ReferenceResolution = reference;
        AlertOK* alert = alerts().AlertOkAndCancel("Sure?", {}, {});
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->titleBG && alert->titleText && alert->messageText && alert->okBtn && alert->okBtn1 &&
                    alert->cancelBtn);
        // The next round opens its alert with no frame in between, so this close has to free the
        // dialog's place at once.
        alert->Close(false);
    }
    EXPECT_FALSE(t.log().Contains("no child")) << "every named child is there";
    EXPECT_FALSE(t.log().Contains("Template ")) << "every template reads cleanly";
}

// A configured path wins whatever the resolution. Without one the choice depends on whether the
// reference is wider than it is high: 1920 by 1080 gives QD_LSAlertOK, while 1242 by 2208 and the
// square 1000 by 1000 give QD_PAlertOK.
TEST_F(AlertTest, TheOkAlertTemplateFollowsTheReferenceResolutionUnlessOneIsSet) {
    struct Case { engine::Vector2 reference; const char* configured; const char* path; };
    const Case cases[] = {
        {{1920, 1080}, "", "Prefabs/QD_LSAlertOK"},
        {{1242, 2208}, "", "Prefabs/QD_PAlertOK"},
        {{1000, 1000}, "", "Prefabs/QD_PAlertOK"},
        {{1920, 1080}, "Prefabs/Mine", "Prefabs/Mine"},
    };
    for (const Case& c : cases) {
        FrameworkConfig::ReferenceResolution = c.reference;
        FrameworkConfig::FMAlertOKPath = c.configured;
        EXPECT_EQ(AlertManager::GetPath(), c.path);
    }
}

TEST_F(AlertTest, ToastsAndTheLoadingPanelLieOnThePersistentAlertCanvasBelowDialogs) {
    FrameworkConfig::DialogSortingOrder = 20002;
    FrameworkConfig::AlertSortingOrder = 2222;
    Alert* toast = alerts().ShowLan("sdk_auth_suc", 1.6f);
    EXPECT_EQ(toast->messageText()->text, LanguageManager::Instance().GetText("sdk_auth_suc"));
    // An unknown key comes back as itself, so the comparison above would also hold for a key
    // missing from the table. This line proves that a translation was found.
    EXPECT_NE(toast->messageText()->text, "sdk_auth_suc");
    EXPECT_EQ(alerts().ShowLan("no_such_key", 1.6f)->messageText()->text, "no_such_key")
        << "a key the table lacks shows as itself";
    engine::Canvas* canvas = alerts().AlertCanvas();
    EXPECT_EQ(toast->transform().parent(), &canvas->transform());
    // Being in the persistent scene, the canvas does not belong to the scene being played.
    EXPECT_TRUE(canvas->gameObject().scene()->IsPersistentScene());
    EXPECT_EQ(canvas->sortingOrder, 2222);
    // A higher sorting order is drawn later, so dialogs at 20002 cover toasts at 2222.
    EXPECT_LT(canvas->sortingOrder, GI::DialogMgr().DialogCanvas()->sortingOrder);
}

}  // namespace
}  // namespace framework_ui_test
