// The game base's full-screen touch blocker (an invisible Touchable) and the sibling-order helper.
#include "KvtControllerFixture.h"

#include "engine/ui/Button.h"
#include "foundation/vemo/UIOrder.h"

namespace kvt_test {
namespace {

// A red button lies below the controller's canvas, and clicks counts the taps that get through to
// it. A blocked tap therefore shows as a count that did not move.
struct TouchBlockerTest : KvtControllerTest {
    int clicks = 0;

    TouchBlockerTest() {
        InstallUi();
        auto& canvas = render_test::MakeCanvas("UICanvas");
        auto& image = render_test::MakeImage(canvas, "Below", {1, 0, 0, 1}, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        image.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
    }
    // The controller on a canvas above the game's, its blocker over the whole screen.
    Kvt::KvtController& CreateOnTop() {
        return Create([this](Kvt::KvtController& k) {
            k.gameObject().AddComponent<engine::Canvas>().sortingOrder = 100;
            k.gameObject().AddComponent<engine::GraphicRaycaster>();
            Stretch(*blocker);
        });
    }
    // Returns only the clicks of this one tap, since the counter runs on through the whole test: 0
    // means the blocker took the tap, 1 means the button got it.
    int ClicksAfterTap() {
        const int before = clicks;
        Tap(t, {100, 100});
        return clicks - before;
    }
};

TEST_F(TouchBlockerTest, TheInvisibleBlockerSwallowsTouchesUntilTheBootEnds) {
    CreateOnTop();  // the SDK is not ready yet
    t.Frames(1);    // the canvases are laid out when drawn
    auto frame = engine::RenderSystem::Current()->CaptureFrame();
    // Red is the button's colour, so the blocker leaves the picture alone at the very point where
    // the next tap must fail.
    EXPECT_TRUE(render_test::PixelIs(*frame, 100, 100, render_test::kRed)) << "the blocker draws nothing";
    EXPECT_EQ(ClicksAfterTap(), 0);

    host->overSDK = true;
    // The controller needs a frame to notice that the SDK is ready.
    t.Frames(1);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_EQ(ClicksAfterTap(), 1);

    kvt->DisableInput();
    // No frame runs before this check, so DisableInput has to show the blocker within the call.
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(ClicksAfterTap(), 0);
    kvt->EnableInput();
    EXPECT_EQ(ClicksAfterTap(), 1);
}

TEST_F(TouchBlockerTest, TheBlockerIsTheFirstShownTouchableAndIsRemembered) {
    engine::GameObject* second = nullptr;
    Create([&](Kvt::KvtController& k) {
        blocker->SetActive(false);  // hidden children are not searched
        // This second touchable is the only one shown when the controller looks for its blocker,
        // so it is the one taken.
        second = &engine::GameObject::Create("Second", &k.transform());
        second->AddComponent<Vemo::Touchable>();
    });
    kvt->EnableInput();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    // Found once, it is found again although it is hidden now.
    kvt->DisableInput();
    EXPECT_TRUE(second->activeSelf());
    // The original blocker was hidden during the search and must not be taken up later, although
    // it is a touchable too.
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(TouchBlockerTest, WithoutAShownBlockerInputCallsChangeNothing) {
    // With nothing to find, both input calls have to cope without a blocker.
    Create([this](Kvt::KvtController&) { blocker->SetActive(false); });
    kvt->DisableInput();
    kvt->EnableInput();
    EXPECT_FALSE(blocker->activeSelf());
}

TEST(UIOrderTest, TheObjectTakesItsPlaceAmongItsSiblingsWhenCreated) {
    testing_support::TestEngine t;
    auto& parent = engine::GameObject::Create("Parent");
    for (const char* name : {"A", "B", "C"}) engine::GameObject::Create(name, &parent.transform());
    auto& ordered = engine::GameObject::Create("Ordered", &parent.transform());
    // Hiding the object first leaves time to set the index before the component acts on it at
    // activation.
    ordered.SetActive(false);
    ordered.AddComponent<Vemo::UIOrder>().index = 1;
    EXPECT_EQ(ordered.transform().GetSiblingIndex(), 3);
    ordered.SetActive(true);
    EXPECT_EQ(ordered.transform().GetSiblingIndex(), 1);
    // A, B and C held places 0 to 2. Moving the new object from 3 to 1 gives A, Ordered, B, C, so
    // B is now at 2.
    EXPECT_EQ(parent.transform().GetChild(2).gameObject().name(), "B");
}

}  // namespace
}  // namespace kvt_test
