// The currency fly-in on the simulated clock, with the shipped template of the controller.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/ui/UiSystem.h"
#include "foundation/kvt/CurrencyEffectController.h"
#include "foundation/kvt/PanelCurrency.h"
#include "foundation/vemo/AudioManager.h"
#include "support/TestEngine.h"

using Kvt::CurrencyEffectController;
using Kvt::PanelCurrency;

namespace {

// A panel whose currency name and stored amount are set by the test, in place of a real store.
struct TestPanel : PanelCurrency {
    std::string id = "Key";
    std::int64_t stored = 0;
    std::string Id() const override { return id; }
    std::int64_t GetCurrentValue() const override { return stored; }
};

// Sets up a controller and one panel with a label. The amount shown is what the store holds less
// what is still in flight, and the tests follow that difference through the label and
// valueToBeAdded.
struct CurrencyEffectTest : ::testing::Test {
    engine::RecordingAudioDevice device;  // outlives the engine
    testing_support::TestEngine t;
    CurrencyEffectController* fx = nullptr;
    TestPanel* panel = nullptr;
    engine::Text* label = nullptr;

    CurrencyEffectTest() {
        // The device and the component types are in place before Instance() is first asked for the
        // controller, which is built from its template.
        engine::AudioDevice::SetCurrent(&device);
        engine::RegisterUiTypes();
        Vemo::AudioManager::RegisterTypes();
        CurrencyEffectController::RegisterTypes();
        fx = &CurrencyEffectController::Instance();
        auto& go = engine::GameObject::Create("KeyPanel");
        go.transform().SetPosition({900, 2000, 0});
        auto& text = engine::GameObject::Create("Value");
        text.transform().SetParent(&go.transform());
        label = &text.AddComponent<engine::Text>();
        panel = &go.AddComponent<TestPanel>();
        panel->valueText = label;
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // device still exists.
    ~CurrencyEffectTest() override { engine::AudioDevice::SetCurrent(nullptr); }
    // The controller's children beyond its templates: icons, "+N" panels, texts.
    int Spawned() const { return fx->transform().childCount() - 6; }
};

TEST_F(CurrencyEffectTest, TheIconCountFollowsTheAmount) {
    struct Case {
        std::int32_t count, icons, step;
    };
    // Rows sit on both sides of each change in the icon count. The step is the amount divided by
    // the icons, rounded down: 23 over 5 icons gives 4, and 201 over 25 gives 8.
    const Case cases[] = {{1, 1, 1},   {7, 7, 1},    {10, 10, 1},  {11, 5, 2},   {23, 5, 4},   {50, 5, 10},  {51, 9, 5},
                          {90, 9, 10}, {91, 15, 6},  {150, 15, 10}, {151, 20, 7}, {200, 20, 10}, {201, 25, 8}, {5000, 25, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // No frame runs in this loop, so the icons of earlier rows are still there and only the
        // difference belongs to this row.
        const int before = Spawned();
        fx->SpawnCurrency(c.count, {100, 100}, panel);
        EXPECT_EQ(CurrencyEffectController::IconsFor(c.count), c.icons);
        // Calling back() on an empty list is undefined, so the test stops here if no flight was
        // added.
        ASSERT_FALSE(fx->effect.empty());
        EXPECT_EQ(fx->effect.back()->iconsCount, c.icons);
        EXPECT_EQ(fx->effect.back()->step, c.step);
        EXPECT_EQ(Spawned() - before, c.icons);
    }
}

TEST_F(CurrencyEffectTest, EachArrivalDeliversItsStepAndTheRestComesAFrameAfterTheLast) {
    panel->stored = 100;
    t.Frames(1);
    EXPECT_EQ(label->text, "100");
    panel->stored += 23;  // the store rises first, then the icons fly
    int arrivals = 0, completions = 0;
    // For 23 there are 5 icons with a step of 4. They deliver 20, and the remaining 3 are added
    // separately at the end.
    fx->SpawnCurrency(23, {200, 300}, panel, false, "", {}, {}, [&] { ++completions; }, [&] { ++arrivals; });
    // The full amount is pending at once, so the label stays at 123 - 23 = 100 until the first
    // icon lands.
    EXPECT_EQ(panel->valueToBeAdded, 23);

    // Both lists start with the present value and grow only on a change, so frames in which
    // nothing lands leave no entry.
    std::vector<std::int64_t> pending{23};
    std::vector<std::string> shown{"100"};
    int lastArrivalFrame = -1, completionFrame = -1;
    // The limit of 600 frames ends the loop if a flight never completes; the checks below then
    // fail instead of hanging.
    for (int frame = 0; frame < 600 && completions == 0; ++frame) {
        t.Frames(1);
        if (panel->valueToBeAdded != pending.back()) pending.push_back(panel->valueToBeAdded);
        if (label->text != shown.back()) shown.push_back(label->text);
        if (arrivals == 5 && lastArrivalFrame < 0) lastArrivalFrame = frame;
        if (completions == 1) completionFrame = frame;
    }
    // The label may take up the last change a frame after the completion, so one more frame is run
    // before its final text is recorded.
    t.Frames(1);
    if (label->text != shown.back()) shown.push_back(label->text);
    EXPECT_EQ(pending, (std::vector<std::int64_t>{23, 19, 15, 11, 7, 3, 0}));
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "104", "108", "112", "116", "120", "123"}));
    EXPECT_EQ(arrivals, 5);
    EXPECT_EQ(completions, 1);
    // The rest and the completion must not fall into the frame of the last arrival.
    EXPECT_EQ(completionFrame, lastArrivalFrame + 1);
    EXPECT_TRUE(fx->effect.empty());
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(CurrencyEffectTest, AFlightWhosePanelDiesIsDroppedWithItsIcons) {
    for (float lifetime : {0.1f, 0.6f}) {  // while the icons spread, and while they fly
        SCOPED_TRACE(lifetime);
        auto& go = engine::GameObject::Create("Doomed");
        auto& doomed = go.AddComponent<TestPanel>();
        int completions = 0;
        fx->SpawnCurrency(40, {200, 300}, &doomed, false, "", {}, {}, [&] { ++completions; });
        t.Seconds(lifetime);
        // Proves that the flight was still under way at this moment; otherwise the destruction
        // below would test nothing.
        ASSERT_EQ(fx->effect.size(), 1u);
        engine::Destroy(go);
        t.Seconds(2);
        EXPECT_TRUE(fx->effect.empty());
        EXPECT_EQ(Spawned(), 0);
        // A dropped flight does not report completion, unlike a request that is refused from the
        // start.
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(CurrencyEffectTest, UnknownCurrenciesZeroAmountsAndAbsentPanelsFlyNothingAndCompleteAtOnce) {
    int completed = 0;
    auto done = [&] { ++completed; };
    // A name the controller has no entry for.
    panel->id = "Gems";
    fx->SpawnCurrency(5, {0, 0}, panel, false, "", {}, {}, done);
    EXPECT_EQ(completed, 1);
    // A counter frozen for these must not wait for a flight that never comes.
    panel->id = "Key";
    fx->SpawnCurrency(0, {0, 0}, panel, false, "", {}, {}, done);
    EXPECT_EQ(completed, 2);
    fx->SpawnCurrency(5, {0, 0}, nullptr, false, "", {}, {}, done);
    EXPECT_EQ(completed, 3);
    // Time passes to show that no late second completion follows the immediate one.
    t.Seconds(1);
    EXPECT_EQ(completed, 3);
    EXPECT_TRUE(fx->effect.empty());
    EXPECT_EQ(panel->valueToBeAdded, 0);
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(CurrencyEffectTest, TheAmountPanelShowsPlusNAndGoesAfterAMomentAndAnEmptyInformationHidesItsTemplate) {
    fx->SpawnCurrency(3, {200, 300}, panel, true, "", engine::Color{1, 0, 0, 1});
    // An amount of 3 flies as three icons, and the "+3" panel is one child more.
    const int icons = 3;
    EXPECT_EQ(Spawned(), icons + 1);
    // The amount panel is created after the icons, so it is the last child.
    engine::Transform& amount = fx->transform().GetChild(fx->transform().childCount() - 1);
    EXPECT_EQ(amount.gameObject().GetComponentInChildren<engine::Text>()->text, "+3");
    EXPECT_EQ(amount.gameObject().GetComponentInChildren<engine::Text>()->color, (engine::Color{1, 0, 0, 1}));
    // Entry 4 belongs to the currency "Key". The empty information text passed above is what hides
    // its label.
    EXPECT_FALSE(fx->currencies[4].textInformation->gameObject().activeSelf());  // "Key"
    // Long enough for both the icons and the amount panel to go.
    t.Seconds(2);
    EXPECT_EQ(Spawned(), 0);
}

TEST(PanelCurrencyTest, ShownValuesHaveGroupSeparators) {
    // The sign does not count towards a group of three. The smallest 64-bit value is included
    // because it has no positive counterpart, so a plain negation would overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {12345, "12,345"}, {-1234567, "-1,234,567"}, {LLONG_MIN, "-9,223,372,036,854,775,808"}};
    for (auto [value, text] : cases) EXPECT_EQ(PanelCurrency::Grouped(value), text);
}

}  // namespace
