// The orientation policy: phones fixed to portrait, tablets turning to either landscape side,
// the lock of the current family, and the change events on a crossing and on a resume.
#include <gtest/gtest.h>

#include "app/ScreenOrientationController.h"
#include "engine/GameObject.h"
#include "engine/device/Device.h"
#include "engine/render/Screen.h"
#include "support/TestEngine.h"

namespace {

using engine::Device;
using O = engine::ScreenOrientation;
using Sticker::ScreenOrientationController;

// Each test picks its own screen size through Create, or sets the size itself when no controller
// may exist yet. The handler added in Create raises changes, so a test reads the total number of
// events since then.
struct OrientationTest : ::testing::Test {
    testing_support::TestEngine t;
    ScreenOrientationController* controller = nullptr;
    int changes = 0;

    ScreenOrientationController& Create(int width, int height) {
        // The size has to be set before the component is added, because adding it already applies
        // the rotation policy, which depends on the screen ratio.
        engine::Screen::SetSize(width, height);
        controller = &engine::GameObject::Create("ScreenOrientationController").AddComponent<ScreenOrientationController>();
        controller->onScreenOrientationChanged.Add([this] { ++changes; });
        return *controller;
    }
    // True only when both sides are allowed. NoLandscape is not its opposite: with just one side
    // allowed both helpers give false, so a half-applied policy fails either check.
    static bool LandscapeAllowed() { return Device::autorotateToLandscapeLeft() && Device::autorotateToLandscapeRight(); }
    static bool NoLandscape() { return !Device::autorotateToLandscapeLeft() && !Device::autorotateToLandscapeRight(); }
};

TEST_F(OrientationTest, TheScreenRatioDecidesBetweenPhoneAndTablet) {
    struct Case {
        int width, height;
        bool tablet;
    };
    // The sizes close in on the limit: 614 by 1000 (0.614) is a phone and 615 by 1000 (0.615) a
    // tablet. 1080 by 1920 is 0.5625 and 1536 by 2048 is 0.75. A wide 2048 by 1536 screen and a
    // square one also count as tablets.
    for (const Case& c : {Case{1080, 1920, false}, Case{1536, 2048, true}, Case{615, 1000, true}, Case{614, 1000, false},
                          Case{2048, 1536, true}, Case{1000, 1000, true}}) {
        // Every size gets a new run and a new controller, so the result comes from this size and
        // not from the case before it.
        testing_support::TestEngine run;
        engine::Screen::SetSize(c.width, c.height);
        engine::GameObject::Create("o").AddComponent<ScreenOrientationController>();
        // Creation applies the rotation policy: portrait always, landscape only on a tablet.
        EXPECT_TRUE(Device::autorotateToPortrait());
        EXPECT_FALSE(Device::autorotateToPortraitUpsideDown());
        EXPECT_EQ(LandscapeAllowed(), c.tablet) << c.width << "x" << c.height;
        EXPECT_EQ(Device::requestedOrientation(), O::AutoRotation);

        ScreenOrientationController::InitializeOrientation(false);
        EXPECT_EQ(ScreenOrientationController::isTablet(), c.tablet) << c.width << "x" << c.height;
        // A phone is fixed to portrait, a tablet keeps rotating.
        EXPECT_EQ(Device::requestedOrientation(), c.tablet ? O::AutoRotation : O::Portrait);
        EXPECT_EQ(ScreenOrientationController::CurrentScreenOrientation(), Device::orientation());
    }
}

TEST_F(OrientationTest, APhoneHeldSidewaysStaysInPortrait) {
    Create(1080, 1920);
    // The device is turned before initialising, so the portrait result comes from the fixed
    // orientation and not from how the phone is held.
    Device::SetDeviceOrientation(O::LandscapeLeft);
    ScreenOrientationController::InitializeOrientation(false);
    EXPECT_EQ(Device::orientation(), O::Portrait);
    EXPECT_FALSE(ScreenOrientationController::IsLandscape());
}

TEST_F(OrientationTest, ATabletThatStartsUpsideDownIsTurnedUpright) {
    // Create is not used here, because adding the controller would forbid the upside-down position
    // before the device could take it. InitializeOrientation is static and does its work without a
    // component.
    engine::Screen::SetSize(1536, 2048);
    Device::SetDeviceOrientation(O::PortraitUpsideDown);  // before the policy forbids it
    EXPECT_EQ(Device::orientation(), O::PortraitUpsideDown);
    ScreenOrientationController::InitializeOrientation(false);
    EXPECT_EQ(Device::orientation(), O::Portrait);
    EXPECT_EQ(ScreenOrientationController::CurrentScreenOrientation(), O::Portrait);
}

TEST_F(OrientationTest, LockingForbidsTheOtherFamilyAndUnlockingRestoresThePolicy) {
    Create(1536, 2048);
    ScreenOrientationController::InitializeOrientation(false);
    ASSERT_EQ(ScreenOrientationController::CurrentScreenOrientation(), O::Portrait);
    // The lock keeps the family of the noted orientation, portrait here, so turning the device to
    // landscape afterwards leaves the screen as it is.
    ScreenOrientationController::LockCurrentOrientation();
    EXPECT_TRUE(NoLandscape());
    Device::SetDeviceOrientation(O::LandscapeLeft);
    EXPECT_EQ(Device::orientation(), O::Portrait);

    ScreenOrientationController::UnlockCurrentOrientation();
    EXPECT_TRUE(LandscapeAllowed());
    // The device is still held sideways, so lifting the lock turns the screen at once, with no
    // frame in between.
    EXPECT_EQ(Device::orientation(), O::LandscapeLeft);

    t.Frames(1);  // takes note of the landscape
    ScreenOrientationController::LockCurrentOrientation();
    // The mirror case: portrait is forbidden while both landscape sides stay open, so a locked
    // tablet can still be flipped from one side to the other.
    EXPECT_FALSE(Device::autorotateToPortrait());
    EXPECT_TRUE(LandscapeAllowed());
    Device::SetDeviceOrientation(O::Portrait);
    EXPECT_EQ(Device::orientation(), O::LandscapeLeft);
    ScreenOrientationController::UnlockCurrentOrientation();
    EXPECT_EQ(Device::orientation(), O::Portrait);
}

TEST_F(OrientationTest, OnlyACrossingBetweenPortraitAndLandscapeRaisesTheEvent) {
    Create(1536, 2048);
    t.Frames(1);
    ScreenOrientationController::InitializeOrientation(false);
    struct Step {
        O held;
        int changes;
        O noted;
    };
    // The counts are running totals. Going from left to right stays within landscape, so the total
    // remains 1 and the noted orientation stays LandscapeLeft. Coming from portrait, the same
    // right side is a crossing and is noted as LandscapeRight. The noted side is thus the one of
    // the last crossing, not always the current one.
    for (const Step& s : {Step{O::LandscapeLeft, 1, O::LandscapeLeft}, Step{O::LandscapeRight, 1, O::LandscapeLeft},
                          Step{O::Portrait, 2, O::Portrait}, Step{O::LandscapeRight, 3, O::LandscapeRight},
                          Step{O::Portrait, 4, O::Portrait}}) {
        Device::SetDeviceOrientation(s.held);
        t.Frames(2);
        EXPECT_EQ(changes, s.changes);
        EXPECT_EQ(ScreenOrientationController::CurrentScreenOrientation(), s.noted);
    }
}

TEST_F(OrientationTest, EveryResumeAfterAPauseInitialisesAgainAndRaisesTheEventOnce) {
    Create(1080, 1920);
    t.Frames(1);
    // A resume counts only after a pause has set hasPaused, so this one raises nothing.
    t.engine().SendAppPause(false);  // a resume with no pause before it
    EXPECT_EQ(changes, 0);
    // The phone never leaves portrait, so each event here comes from the resume alone. Expected is
    // the running total after one and two pause and resume pairs.
    for (int expected : {1, 2}) {
        t.engine().SendAppPause(true);
        EXPECT_TRUE(controller->hasPaused);
        t.engine().SendAppPause(false);
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(Device::requestedOrientation(), O::Portrait);
    }
}

}  // namespace
