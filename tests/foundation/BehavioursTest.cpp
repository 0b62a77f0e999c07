// The small behaviours: curves, pulses, clickable world objects, visibility, tabs, vibration,
// web addresses and the notification texts; and InputUtils' layer names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "KvtControllerFixture.h"
#include "engine/LayerMask.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/device/Device.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/EventSystem.h"
#include "foundation/behaviours/CameraInteraction.h"
#include "foundation/behaviours/ClickableSprite.h"
#include "foundation/behaviours/Curve.h"
#include "foundation/behaviours/PanelStarCurrency.h"
#include "foundation/behaviours/Pulsate.h"
#include "foundation/behaviours/PushNotificationController.h"
#include "foundation/behaviours/TabController.h"
#include "foundation/behaviours/UrlRedirector.h"
#include "foundation/behaviours/VibrationController.h"
#include "foundation/helpers/InputUtils.h"

namespace {

using engine::Vector3;

// Compares axis by axis with a tolerance of 1e-4, so points that went through float interpolation
// still match. A NaN on an axis makes the result false, so it fails a check instead of slipping
// past.
bool Near(Vector3 a, Vector3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f; }

TEST(CurveTest, PathsRunFromOriginToTargetThroughABendOfTheDrawnPlaceAndHeight) {
    testing_support::TestEngine t;
    auto& curve = engine::GameObject::Create("Curve").AddComponent<Curve>();
    const Vector3 origin{1, 2, 0}, target{5, 2, 0};
    // The bend is drawn at random here, so only what holds for every draw is checked: the default
    // count of 50 points and the two ends.
    auto points = curve.GeneratePositions(origin, target);
    ASSERT_EQ(points.size(), 50u);
    EXPECT_TRUE(Near(points.front(), origin));
    EXPECT_TRUE(Near(points.back(), target));
    // Origin and target coincide, so the way between them has zero length. Each point must stay at
    // that place and none may turn into NaN, which Near would reject.
    for (Vector3 p : curve.GeneratePositions(origin, origin)) EXPECT_TRUE(Near(p, origin)) << "no way to go, no bend";

    // A fixed bend a quarter of the way, 2 units to one side: the middle point is
    // 0.25 origin + 0.5 bend + 0.25 target, with the bend at (2, 2 +- 2).
    curve.offsetMin = curve.offsetMax = 0.25f;
    curve.heightMin = curve.heightMax = 2;
    // With three points the middle one lies halfway along the path, where a quadratic Bezier curve
    // weighs its points 0.25, 0.5 and 0.25. That gives x = 0.25 * 1 + 0.5 * 2 + 0.25 * 5 = 2.5 and
    // y = 0.5 + 0.5 * 4 + 0.5 = 3, or 1 with the bend at y = 0.
    curve.poinCounts = 3;
    bool sides[2] = {false, false};
    // The side can differ from call to call. If both were equally likely, forty draws would miss
    // one of them about once in 2^39 runs.
    for (int i = 0; i < 40; ++i) {
        Vector3 middle = curve.GeneratePositions(origin, target)[1];
        bool up = Near(middle, {2.5f, 3, 0}), down = Near(middle, {2.5f, 1, 0});
        EXPECT_TRUE(up || down) << middle.x << "," << middle.y;
        // The bool serves as the index: slot 1 for the upper side, slot 0 for the lower. A point
        // on neither side also lands in slot 0, but the check above has then failed already.
        sides[up] = true;
    }
    EXPECT_TRUE(sides[0] && sides[1]) << "either side comes up";
}

TEST(PulsateTest, ItPulsesOnUnscaledTimeAndNotAtAllWithoutADuration) {
    testing_support::TestEngine t;
    engine::Time::SetTimeScale(0);  // unscaled: it pulses in a paused game too
    auto& go = engine::GameObject::Create("Pulse");
    go.AddComponent<Pulsate>();
    // Peaks and troughs of the scale in each half-second (one pulse: 0.25 s up, 0.25 s down).
    auto range = [&](double seconds) {
        // The start values lie outside the scales expected here, so the first frame replaces both
        // of them.
        float lo = 10, hi = 0;
        // A frame is taken as 1/60 s, so half a second is 30 frames. Sampling after each one
        // catches a peak inside the window, which a look at its end alone would miss.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            t.Frames(1);
            lo = std::min(lo, go.transform().localScale().x);
            hi = std::max(hi, go.transform().localScale().x);
        }
        return std::pair{lo, hi};
    };
    // The windows follow on from each other without a gap, and each is as long as one whole pulse,
    // so each must hold a peak and a trough wherever in the pulse it begins.
    for (int pulse = 0; pulse < 3; ++pulse) {
        auto [lo, hi] = range(0.5);
        EXPECT_NEAR(hi, 1.15f, 0.01f) << "pulse " << pulse;
        // The limit sits a little above 1 because the sampled frames need not hit the exact bottom
        // of the pulse.
        EXPECT_LT(lo, 1.03f) << "pulse " << pulse;
    }

    auto& still = engine::GameObject::Create("Still");
    // The object is switched off before the component is added, so the zero duration is in place
    // by the time the behaviour first becomes active.
    still.SetActive(false);
    still.AddComponent<Pulsate>().scaleDuration = 0;
    still.SetActive(true);
    t.Seconds(0.3);
    // Compared exactly: a scale that was never touched is still 1, while even a tiny pulse would
    // show.
    EXPECT_EQ(still.transform().localScale().x, 1.0f);
    // The time scale is static, so it goes back to 1 here. The checks above are EXPECTs, which let
    // the test run on after a failure, so this line is still reached.
    engine::Time::SetTimeScale(1);
}

struct ClickableSpriteTest : ::testing::Test {
    // Declared first, so the engine exists before the constructor body builds objects in it, and
    // it is torn down after the other members.
    testing_support::TestEngine t;
    ClickableSprite* sprite = nullptr;
    engine::Image* hud = nullptr;
    int clicks = 0;

    // A collider over the left half of a 200 x 200 screen (a camera of size 5: 20 pixels a unit),
    // and a UI bar over the bottom half.
    ClickableSpriteTest() {
        kvt_test::InstallUi();
        auto& cam = engine::GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -20});
        // The size is half the visible height: 10 units over 200 pixels. Pixel (50, 150) is
        // therefore the world point ((50 - 100) / 20, (150 - 100) / 20) = (-2.5, 2.5), on the
        // collider, and (150, 150) is (2.5, 2.5), off it.
        cam.AddComponent<engine::Camera>().orthographicSize = 5;
        auto& world = engine::GameObject::Create("Blimp");
        world.AddComponent<engine::PolygonCollider2D>().SetPaths({{{-5, -5}, {0, -5}, {0, 5}, {-5, 5}}});
        sprite = &world.AddComponent<ClickableSprite>();
        sprite->onClick.AddListener([this] { ++clicks; });
        auto& canvas = render_test::MakeCanvas("HUD", 10);
        // The anchors run from (0, 0) to (1, 0.5) of the canvas, so the bar covers the pixels with
        // y from 0 to 100, and with them the lower half of the collider.
        hud = &render_test::MakeImage(canvas, "Bar", {0, 0, 1, 1}, {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
        hud->gameObject().SetLayer(engine::LayerMask::kUI);
    }
    // Returns only the clicks that this tap added, so the checks in a test can follow each other
    // without resetting the counter.
    int ClicksAfterTapAt(engine::Vector2 at) {
        const int before = clicks;
        kvt_test::Tap(t, at);
        return clicks - before;
    }
};

TEST_F(ClickableSpriteTest, APressOnTheObjectClicksUnlessUiOfAMaskedLayerIsUnderThePointer) {
    EXPECT_EQ(ClicksAfterTapAt({50, 150}), 1);
    EXPECT_EQ(ClicksAfterTapAt({150, 150}), 0) << "off the collider";
    EXPECT_EQ(ClicksAfterTapAt({50, 50}), 1) << "UI over it does not stop it by itself";

    sprite->isCheckOverLayerMask = true;
    // The mask holds two layers and the bar is on just one of them; sharing one is enough to block
    // the press.
    sprite->layerMask = engine::LayerMask::GetMask({"UI", "StickerBoard"});
    EXPECT_EQ(ClicksAfterTapAt({50, 50}), 0) << "a UI-layer element under the pointer";
    EXPECT_EQ(ClicksAfterTapAt({50, 150}), 1);
    // The bar still covers the pointer and only its layer changes, which shows that the layer
    // decides and not the mere presence of UI.
    hud->gameObject().SetLayer(0);
    EXPECT_EQ(ClicksAfterTapAt({50, 50}), 1) << "UI of a layer outside the mask";

    // The spot tapped next clicked a moment ago with the mask on, so only this flag can stop it
    // now.
    sprite->interactable = false;
    EXPECT_EQ(ClicksAfterTapAt({50, 150}), 0);
}

TEST_F(ClickableSpriteTest, InputUtilsKnowsLayersByName) {
    hud->gameObject().SetLayer(engine::LayerMask::NameToLayer("StickerBoard"));
    EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Nope"), -1);
    // No tap is made in this test, so one frame is run by hand between building the bar and asking
    // what lies under a point.
    t.Frames(1);
    EXPECT_TRUE(InputUtils::IsCustomPointerOverLayer("StickerBoard", {50, 50, 0}));
    EXPECT_FALSE(InputUtils::IsCustomPointerOverLayer("UI", {50, 50, 0}));
    // At y = 150 the point is above the bar, whose top edge is at 100, so the right layer name
    // alone is not enough.
    EXPECT_FALSE(InputUtils::IsCustomPointerOverLayer("StickerBoard", {50, 150, 0}));
    EXPECT_FALSE(InputUtils::IsCustomPointerOverLayer("Nope", {50, 50, 0})) << "an unknown name is over nothing";
}

TEST(CameraInteractionTest, ItTellsWhenTheSpriteComesIntoAndLeavesTheView) {
    testing_support::TestEngine t;
    auto& cam = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    cam.orthographicSize = 5;
    auto& go = engine::GameObject::Create("Thing");
    go.transform().SetPosition({100, 0, 0});
    go.AddComponent<engine::SpriteRenderer>();
    auto& watch = go.AddComponent<CameraInteraction>();
    std::vector<std::string> events;
    watch.onBecameVisible.AddListener([&] { events.push_back("visible"); });
    watch.onBecameInvisible.AddListener([&] { events.push_back("invisible"); });
    t.Frames(1);
    // Starting out of view is not a change, so no "invisible" is raised for it.
    EXPECT_TRUE(events.empty());
    go.transform().SetPosition({1, 1, 0});
    // Two frames in view, yet a single event is expected: it marks the change and is not repeated
    // while the sprite stays visible.
    t.Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"visible"});
    cam.cullingMask = 0;  // the one camera no longer draws its layer
    t.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"visible", "invisible"}));
    // Disabled before the mask is restored; the other way round the sprite's return to view could
    // still be reported.
    watch.SetEnabled(false);
    cam.cullingMask = -1;
    t.Frames(1);
    EXPECT_EQ(events.size(), 2u) << "nothing while disabled";
}

// A page part that records what was done to it.
struct Journal {
    // One entry per call, in the order of the calls, so a test can check both which pages were
    // touched and in what sequence.
    std::vector<std::string> lines;
};
// Notes each call as the page's name followed by "+" for Select or "-" for Deselect, so "2-" means
// that page 2 was deselected.
struct TestIndicator : TabIndicator {
    static constexpr const char* kTypeName = "Test.TabIndicator";
    // Not owned; Make points it at the fixture's journal. It stays null in components created from
    // a scene description, hence the checks before writing.
    Journal* journal = nullptr;
    std::string name;
    void Select() override {
        if (journal) journal->lines.push_back(name + "+");
    }
    void Deselect() override {
        if (journal) journal->lines.push_back(name + "-");
    }
};
// Passes each call on to the base class flag and does nothing else, so IsSelected tells what the
// controller last asked of the page.
struct TestContent : TabContent {
    static constexpr const char* kTypeName = "Test.TabContent";
    void Select() override { SetIsSelected(true); }
    void Deselect() override { SetIsSelected(false); }
};

struct TabControllerTest : ::testing::Test {
    testing_support::TestEngine t;
    Journal journal;
    TabController* tabs = nullptr;
    // These two lists keep every page Make creates, including one the controller drops from its
    // own list, so a test can still pass that page in and ask for its state.
    std::vector<TestIndicator*> indicators;
    std::vector<TestContent*> contents;

    void Make(int pages) {
        auto& go = engine::GameObject::Create("Tabs");
        tabs = &go.AddComponent<TabController>();
        for (int i = 0; i < pages; ++i) {
            auto& page = engine::GameObject::Create("Page" + std::to_string(i), &go.transform());
            auto& indicator = page.AddComponent<TestIndicator>();
            indicator.journal = &journal;
            // Set before Initialize, which leads to the first Deselect calls; otherwise their
            // journal entries would lack the page number.
            indicator.name = std::to_string(i);
            indicators.push_back(&indicator);
            contents.push_back(&page.AddComponent<TestContent>());
            tabs->tabPages.push_back({&indicator, contents.back()});
        }
        // Runs only once the page list is full, because the cut to four and the first round of
        // deselects are expected to be done when Make returns.
        tabs->Initialize();
    }
    std::vector<bool> Selected() {
        std::vector<bool> out;
        for (auto* c : contents) out.push_back(c->IsSelected());
        return out;
    }
};

TEST_F(TabControllerTest, FivePagesAreCutToFourAndTheFifthCannotBeSelected) {
    Make(5);
    EXPECT_EQ(tabs->tabPages.size(), 4u);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"0-", "1-", "2-", "3-"})) << "the fifth is never initialised";
    // The fifth indicator is still a live object, but the controller no longer lists it, so
    // passing it in must leave all pages unselected.
    tabs->SelectPage(indicators[4]);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false, false}));
    tabs->SelectPage(2);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(TabControllerTest, OtherCountsAreKeptWholeAndSelectingOnePageDeselectsTheRest) {
    // Four and six lie on either side of five, which shows that five is a special case and not the
    // start of a general limit of four.
    for (int count : {4, 6}) {
        // Make appends to both lists and creates a new controller each time, so the pages of the
        // round before must be dropped or Selected would report them too.
        indicators.clear();
        contents.clear();
        Make(count);
        EXPECT_EQ(tabs->tabPages.size(), static_cast<std::size_t>(count));
        tabs->SelectPage(indicators[count - 1]);
        std::vector<bool> want(count, false);
        want.back() = true;
        EXPECT_EQ(Selected(), want);
        tabs->SelectPage(count);  // past the end: logged, nothing changes
        EXPECT_EQ(Selected(), want);
    }
}

TEST_F(TabControllerTest, ScenesListThePagesByTheirObjects) {
    // The types are registered before the description is read, so that its "type" names can be
    // matched to classes.
    engine::TypeRegistry::Register<TabController>(TabController::kTypeName);
    engine::TypeRegistry::Register<TestIndicator>(TestIndicator::kTypeName);
    engine::TypeRegistry::Register<TestContent>(TestContent::kTypeName);
    // Two objects are called B: a direct child with only the indicator, and one under Pages with
    // only the content. The second tab therefore works only if "Pages/B" is followed as a path and
    // not searched for by its last name.
    auto json = nlohmann::ordered_json::parse(R"({"name": "Menu", "components": [{"type": "TabController", "tabPages": [
        {"tabIndicator": "A", "tabContent": "A"}, {"tabIndicator": "B", "tabContent": "Pages/B"}]}],
      "children": [{"name": "A", "components": [{"type": "Test.TabIndicator", "tabController": ""}, {"type": "Test.TabContent"}]},
                   {"name": "B", "components": [{"type": "Test.TabIndicator"}]},
                   {"name": "Pages", "children": [{"name": "B", "components": [{"type": "Test.TabContent", "isLocked": true}]}]}]})");
    auto menu = engine::Resources::ReadTemplate(json, "menu");
    auto& copy = engine::Instantiate(*menu);
    auto& tabs = *copy.GetComponent<TabController>();
    ASSERT_EQ(tabs.tabPages.size(), 2u);
    // Compared with the controller of the copy, so a reference still pointing into the template
    // would fail.
    EXPECT_EQ(tabs.tabPages[0].tabIndicator->tabController.Get(), &tabs);
    EXPECT_EQ(tabs.tabPages[1].tabContent.Get(), copy.transform().Find("Pages/B")->gameObject().GetComponent<TabContent>());
    EXPECT_TRUE(tabs.tabPages[1].tabContent->isLocked);
    tabs.Initialize();
    tabs.SelectPage(1);
    EXPECT_TRUE(tabs.tabPages[1].tabContent->IsSelected());
    EXPECT_FALSE(tabs.tabPages[0].tabContent->IsSelected());
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own, while Boot and
// the recording host come from the base.
struct VibrationTest : kvt_test::KvtControllerTest {};

TEST_F(VibrationTest, VibrationReachesThePlatformOnlyWhileTheSettingIsOn) {
    auto& vibration = engine::GameObject::Create("Vibration").AddComponent<VibrationController>();
    vibration.Haptic();
    EXPECT_EQ(host->shortVibrations, 0) << "no game base, no setting";
    Kvt::KvtController& game = Boot();
    ASSERT_TRUE(game.IsVibrationEnabled());
    vibration.Haptic();
    vibration.Vibrate();
    // One and not two: the call made before Boot was dropped, not kept for later.
    EXPECT_EQ(host->shortVibrations, 1);
    EXPECT_EQ(host->longVibrations, 1);
    // The setting is now off, so both counters must stay at the 1 they reached above.
    game.ToggleVibration();
    vibration.Haptic();
    vibration.Vibrate();
    EXPECT_EQ(host->shortVibrations, 1);
    EXPECT_EQ(host->longVibrations, 1);
}

TEST(UrlRedirectorTest, OnlyWebAddressesAreOpened) {
    testing_support::TestEngine t;
    auto& redirect = engine::GameObject::Create("Link").AddComponent<UrlRedirector>();
    redirect.RedirectToUrl("https://example.org/privacy");
    EXPECT_EQ(engine::Device::lastOpenedURL(), "https://example.org/privacy");
    // The last opened address is remembered, so a refused one shows by the first address still
    // standing there after the call.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://scan", ""}) {
        redirect.RedirectToUrl(bad);
        EXPECT_EQ(engine::Device::lastOpenedURL(), "https://example.org/privacy") << bad;
    }
}

TEST(PanelStarCurrencyTest, TheStarCounterIsFoundAsStarAndAlwaysShowsOne) {
    testing_support::TestEngine t;
    auto& go = engine::GameObject::Create("StarPanel");
    auto& label = engine::GameObject::Create("Value", &go.transform()).AddComponent<engine::Text>();
    auto& panel = go.AddComponent<PanelStarCurrency>();
    panel.valueText = &label;
    EXPECT_EQ(panel.Id(), "Star");
    t.Frames(1);
    EXPECT_EQ(label.text, "1");
    // The label shows the count less what has yet to arrive: 1 - 1 = 0.
    panel.valueToBeAdded = 1;  // a star still flying in
    t.Frames(1);
    EXPECT_EQ(label.text, "0");
}

TEST(PushNotificationTest, ItPicksAmongItsTextsAndRecordsTheLaunch) {
    testing_support::TestEngine t;
    auto& go = engine::GameObject::Create("Push");
    // Kept inactive while the texts and the timing are set, so the controller starts with both in
    // place.
    go.SetActive(false);
    auto& push = go.AddComponent<PushNotificationController>();
    // With no texts to choose from, the pick must yield an empty string and not index into the
    // empty list.
    EXPECT_EQ(push.GetRandomNotification(), "");
    push.regularNotifications = {"a", "b"};
    push.scheduleTiming = PushNotificationController::ScheduleTiming::OnLaunch;
    // Read before activation; together with the reading at the end it brackets the launch time
    // without needing an exact value.
    const auto before = engine::Clock::Current().UtcNow();
    go.SetActive(true);
    t.Frames(1);
    EXPECT_GE(push.launchTime, before) << "set as its first frame starts";
    EXPECT_LE(push.launchTime, engine::Clock::Current().UtcNow());
    bool seen[2] = {false, false};
    // The comparison is the index: 0 for "a", 1 for "b". Forty draws make it very unlikely that an
    // even pick leaves one of them out.
    for (int i = 0; i < 40; ++i) seen[push.GetRandomNotification() == "b"] = true;
    EXPECT_TRUE(seen[0] && seen[1]);
}

}  // namespace
