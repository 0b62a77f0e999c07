// Dialogs on the framework's dialog canvas: one per path, masks, animated and immediate close,
// results, a missing template, a dialog destroyed from outside, and the canvas's camera.
#include <any>
#include <optional>
#include <stdexcept>
#include <vector>

#include "FrameworkUiFixture.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/AlertManager.h"
#include "foundation/framework/DialogFix.h"
#include "foundation/framework/DialogManager.h"
#include "foundation/framework/GI.h"

using namespace TiravoFramework;

namespace framework_ui_test {
namespace {

// A dialog of `components` over the middle of the screen, with a close button "Close" in its
// top right corner.
std::string DialogJson(const std::string& components) {
    // The extra components are spliced into the array right after the dialog entry, so the
    // argument must be empty or start with a comma.
    return R"({"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0.2, 0.2], "anchorMax": [0.8, 0.8], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 1, 1]},
        {"type": "TiravoFramework.Dialog", "CloseButton": "Close"})" +
           components + R"(],
      "children": [{"name": "Close", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [30, 30]},
        {"type": "Image"}, {"type": "Button"}]}]})";
}

struct DialogTest : FrameworkUiTest {
    // Filled by the callback that Open passes along. The entries are in closing order, so a test
    // with two dialogs finds the second one's result at index 1.
    std::vector<std::any> results;  // what the close callbacks were given

    // Three templates cover the ways to close: no animation, one animation, and two of different
    // length.
    DialogTest() {
        Template("Tests/Plain", DialogJson(""));
        Template("Tests/Scaled", DialogJson(R"(, {"type": "TiravoFramework.DialogShowHideScaleAnim"})"));
        Template("Tests/TwoAnims", DialogJson(R"(, {"type": "TiravoFramework.DialogShowHideScaleAnim", "durationOut": 0.3},
                                                   {"type": "TiravoFramework.DialogShowHideScaleAnim", "durationOut": 0.5})"));
    }
    DialogManager& dialogs() { return GI::DialogMgr(); }
    // Returns null when the path is already open. The callback captures the fixture, which
    // outlives the dialogs of its test.
    Dialog* Open(const std::string& path, PanelMaskMode mode = PanelMaskMode::Block) {
        return dialogs().Create(path, {}, mode, [this](const std::any& r) { results.push_back(r); });
    }
    // Counts masks as well as dialogs, so one open dialog with its mask gives 2.
    int CanvasChildren() { return dialogs().DialogCanvas()->transform().childCount(); }
    // The pointer form of any_cast gives null for another type instead of throwing. A missing
    // entry or a wrong type therefore ends as a failed comparison, not as an exception.
    static std::optional<UIResult> ResultAt(const std::vector<std::any>& r, std::size_t i) {
        if (i >= r.size() || !std::any_cast<UIResult>(&r[i])) return std::nullopt;
        return std::any_cast<UIResult>(r[i]);
    }
};

TEST_F(DialogTest, APathOpensOnceAndTheSecondAttemptOnlyWritesItsLine) {
    Dialog* first = Open("Tests/Plain");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DialogPath, "Tests/Plain");
    EXPECT_EQ(Open("Tests/Plain"), nullptr);
    // The comma in this message is the full-width character, and the text has to match it exactly.
    EXPECT_TRUE(t.log().Contains("Dialog already exists，path:Tests/Plain"));
    EXPECT_EQ(CanvasChildren(), 2) << "one mask and one dialog";
    EXPECT_TRUE(dialogs().HasDialog("Tests/Plain"));

    first->Close(false);
    EXPECT_EQ(results.size(), 1u) << "only the first attempt has a callback";
    // Without a path this asks whether any dialog is open.
    EXPECT_FALSE(dialogs().HasDialog());
    EXPECT_NE(Open("Tests/Plain"), nullptr) << "closed, the path opens again";
}

TEST_F(DialogTest, ABlockingMaskSwallowsTapsAndOnlyAClickDisappearMaskClosesItsDialog) {
    Dialog* blocked = Open("Tests/Plain");
    t.Frames(1);
    Tap();
    EXPECT_EQ(sceneTaps, 0);
    EXPECT_TRUE(dialogs().HasDialog("Tests/Plain"));
    blocked->Close(false);
    // The mask goes with the frame after the close, so a frame must pass before the tap.
    t.Frames(1);
    Tap();
    EXPECT_EQ(sceneTaps, 1) << "closing removed the mask";

    Dialog* dismissable = Open("Tests/Scaled", PanelMaskMode::ClickDisappear);
    // Whatever Result holds at the time of closing is what the callback receives, here by way of
    // the mask.
    dismissable->Result = UIResult::No;
    dismissable->touchEnable = false;
    // Waits out the 0.4 s show animation, so the taps meet a dialog at full size.
    t.Seconds(0.5);
    // The middle of the screen is the dialog itself; tap the mask beside it.
    auto tapMask = [&] {
        engine::Input::InjectPress({5, 5});
        engine::Input::InjectRelease({5, 5});
        t.Frames(2);
    };
    tapMask();
    // Longer than the 0.3 s close animation, so a dialog that had wrongly started to close would
    // be gone by now.
    t.Seconds(0.4);
    EXPECT_TRUE(dialogs().HasDialog("Tests/Scaled")) << "touchEnable off ignores the mask";
    dismissable->touchEnable = true;
    tapMask();
    EXPECT_TRUE(dialogs().HasDialog("Tests/Scaled")) << "it closes with its animation";
    t.Seconds(0.35);
    EXPECT_FALSE(dialogs().HasDialog("Tests/Scaled"));
    // Index 0 holds the result of the blocked dialog closed earlier.
    EXPECT_EQ(ResultAt(results, 1), UIResult::No);
    // Still the one tap from between the two dialogs, so the taps on the mask did not fall through
    // to the scene.
    EXPECT_EQ(sceneTaps, 1);
}

TEST_F(DialogTest, TheScaleAnimationShowsInPointFourSecondsAndClosesInPointThree) {
    Dialog* d = Open("Tests/Scaled");
    engine::Transform& tr = d->transform();
    // The scale is already zero before the first frame, so the dialog does not flash up at full
    // size.
    EXPECT_EQ(tr.localScale().x, 0.0f);
    t.Seconds(0.2);
    EXPECT_GT(tr.localScale().x, 0.0f);
    // Makes 0.45 s in all, just past the 0.4 s of the animation.
    t.Seconds(0.25);
    EXPECT_FLOAT_EQ(tr.localScale().x, 1.0f);

    d->Result = UIResult::OK;
    d->Close(true);
    // Still inside the 0.3 s close animation: no result yet, the path is taken, and the mask keeps
    // blocking taps. The next 0.1 s crosses the end.
    t.Seconds(0.25);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(dialogs().HasDialog("Tests/Scaled"));
    EXPECT_NE(d->mask(), nullptr);
    t.Seconds(0.1);
    EXPECT_FALSE(dialogs().HasDialog("Tests/Scaled"));
    EXPECT_EQ(ResultAt(results, 0), UIResult::OK);
    t.Frames(1);
    EXPECT_EQ(CanvasChildren(), 0) << "dialog and mask are gone";
}

TEST_F(DialogTest, WithoutAnimationOrWithoutAnimationsTheDialogClosesAtOnce) {
    struct Case { const char* path; bool anim; };
    // One dialog has an animation but is told not to use it; the other is told to animate but has
    // nothing to play.
    for (Case c : {Case{"Tests/Scaled", false}, Case{"Tests/Plain", true}}) {
        results.clear();
        Dialog* d = Open(c.path);
        t.Seconds(0.5);
        d->Close(c.anim);
        // Checked before another frame runs, so the callback must come from within Close.
        EXPECT_EQ(results.size(), 1u) << c.path;
        EXPECT_FALSE(dialogs().HasDialog(c.path)) << c.path;
        t.Frames(1);
    }
}

TEST_F(DialogTest, TheCloseAnimationWithTheLongestDurationRemovesTheDialog) {
    Dialog* d = Open("Tests/TwoAnims");
    t.Seconds(0.5);
    d->Close(true);
    // At 0.4 s the shorter animation has ended and the longer one has not; 0.15 s more makes 0.55
    // s and passes the 0.5 s.
    t.Seconds(0.4);
    EXPECT_TRUE(dialogs().HasDialog("Tests/TwoAnims")) << "the 0.3 s one does not remove it";
    EXPECT_TRUE(results.empty());
    t.Seconds(0.15);
    EXPECT_FALSE(dialogs().HasDialog("Tests/TwoAnims"));
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DialogTest, AMissingTemplateThrowsAndLeavesNoMaskSoTapsStillReachTheScene) {
    // Brings the manager up outside the checked statement, so the exception below can come only
    // from opening the dialog.
    GI::DialogMgr();
    EXPECT_THROW(
        {
            try {
                Open("Tests/Missing");
            } catch (const std::runtime_error& e) {
                // Checks the text and throws again, because the surrounding macro still has to see
                // the exception.
                EXPECT_STREQ(e.what(), "not find dialog Tests/Missing");
                throw;
            }
        },
        std::runtime_error);
    // A mask left behind here would cover the screen with no dialog to close it, and the tap below
    // would not arrive.
    EXPECT_EQ(CanvasChildren(), 0);
    EXPECT_FALSE(dialogs().HasDialog());
    t.Frames(1);
    Tap();
    EXPECT_EQ(sceneTaps, 1);
}

TEST_F(DialogTest, ADialogDestroyedFromOutsideFreesItsPathAndMaskWithoutItsCallback) {
    Dialog* d = Open("Tests/Plain");
    // Taken before the destruction. The reference turns false when its object is destroyed, where
    // a plain pointer would dangle.
    engine::Ref<engine::GameObject> mask(d->mask());
    engine::Destroy(d->gameObject());
    t.Frames(1);
    EXPECT_FALSE(dialogs().HasDialog("Tests/Plain"));
    EXPECT_FALSE(mask);
    // No result was chosen, so the opener hears nothing although the path and the mask are freed.
    EXPECT_TRUE(results.empty());
    Tap();
    EXPECT_EQ(sceneTaps, 1);
    EXPECT_NE(Open("Tests/Plain"), nullptr);
}

TEST_F(DialogTest, AReplacedCloseCallbackStillFreesThePathAndASecondCloseDoesNothing) {
    Dialog* d = Open("Tests/Scaled");
    int replaced = 0;
    // Replaces the callback given to Open. Freeing the path must not depend on that callback, or
    // the dialog could not be opened again.
    d->InitCallback([&](const std::any&) { ++replaced; });
    t.Seconds(0.5);
    d->Close(true);
    d->Close(false);  // while the close animation runs
    d->Close(true);
    // Three calls to Close give a single callback, and the time that passes next adds none.
    EXPECT_EQ(replaced, 1);
    t.Seconds(0.4);
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(results.empty()) << "the opener's callback was replaced";
    EXPECT_FALSE(dialogs().HasDialog("Tests/Scaled"));
    EXPECT_NE(Open("Tests/Scaled"), nullptr);
}

TEST_F(DialogTest, EverySceneLoadPointsTheCanvasAtTheNewMainCamera) {
    // The tag is what makes the camera the main one after the scene has loaded.
    auto sceneWithCamera = [](engine::Scene&) {
        auto& go = engine::GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.AddComponent<engine::Camera>();
    };
    engine::SceneManager::Register("A", sceneWithCamera);
    engine::SceneManager::Register("B", sceneWithCamera);
    // Held across both loads to prove that the canvas survives them. Its camera does not, so it
    // has to be set again each time.
    engine::Canvas* canvas = dialogs().DialogCanvas();
    EXPECT_EQ(canvas->sortingOrder, FrameworkConfig::DialogSortingOrder);
    for (const char* scene : {"A", "B"}) {
        engine::SceneManager::LoadScene(scene);
        ASSERT_NE(engine::Camera::main(), nullptr);
        EXPECT_EQ(canvas->worldCamera.Get(), engine::Camera::main()) << scene;
    }
    EXPECT_EQ(dialogs().DialogCanvas(), canvas) << "the canvas is kept";
    EXPECT_EQ(GI::Alert().AlertCanvas()->worldCamera.Get(), engine::Camera::main()) << "and so is the alert canvas";
}

TEST(DialogFixTest, TheScaleComesFromTheReferenceResolution) {
    struct Case { engine::Vector2 reference; float scale; };
    // 1242 / 1080 and 2208 / 1920 are both 1.15. Swapping width and height gives the same scale,
    // so portrait and landscape are each measured against a base of their own orientation.
    for (Case c : {Case{{1920, 1080}, 1.0f}, Case{{1080, 1920}, 1.0f}, Case{{1242, 2208}, 1.15f}, Case{{2208, 1242}, 1.15f}}) {
        FrameworkConfig::ReferenceResolution = c.reference;
        EXPECT_FLOAT_EQ(DialogFix::GetScale(), c.scale) << c.reference.x << "x" << c.reference.y;
    }
    // The resolution is shared by the whole test program, so it is put back for the tests that
    // follow.
    FrameworkConfig::ReferenceResolution = {1920, 1080};
}

}  // namespace
}  // namespace framework_ui_test
