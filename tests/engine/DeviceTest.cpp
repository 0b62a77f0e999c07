// Device services: automatic rotation within the permissions, fixed orientations, the desktop held
// as its screen is shaped, the system language from locale names, the persistent data folder.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/render/Screen.h"
#include "support/TestEngine.h"

namespace {

using engine::Device;
using engine::ScreenOrientation;
using engine::SystemLanguage;
using O = ScreenOrientation;

// GoogleTest builds a new fixture for each test, so each one works on an engine of its own, and
// the static Device calls are made while t lives.
struct DeviceTest : ::testing::Test {
    testing_support::TestEngine t;
};

TEST_F(DeviceTest, AutomaticRotationFollowsTheGripWithinThePermissions) {
    engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(Device::orientation(), O::Portrait);

    // Sets how the device is held. The screen is still 1080 by 1920, so from here on the grip
    // decides and not the shape.
    Device::SetDeviceOrientation(O::LandscapeLeft);
    EXPECT_EQ(Device::orientation(), O::LandscapeLeft);

    // Landscape forbidden: the screen goes back to portrait, the only one permitted.
    Device::SetAutorotateToLandscapeLeft(false);
    Device::SetAutorotateToLandscapeRight(false);
    // The grip is still LandscapeLeft and PortraitUpsideDown is still permitted here, so this also
    // pins that Portrait is picked ahead of the upside down one.
    EXPECT_EQ(Device::orientation(), O::Portrait);

    // Held upside down while that is not permitted either: the screen stays where it is.
    Device::SetAutorotateToPortraitUpsideDown(false);
    Device::SetDeviceOrientation(O::PortraitUpsideDown);
    EXPECT_EQ(Device::orientation(), O::Portrait);

    Device::SetAutorotateToLandscapeRight(true);
    Device::SetDeviceOrientation(O::LandscapeRight);
    EXPECT_EQ(Device::orientation(), O::LandscapeRight);

    // Portrait forbidden while held upright: it stays in the landscape it shows.
    Device::SetAutorotateToPortrait(false);
    // LandscapeRight is the one rotation still permitted by now, so neither the grip nor a
    // fallback to portrait may move the screen.
    Device::SetDeviceOrientation(O::Portrait);
    EXPECT_EQ(Device::orientation(), O::LandscapeRight);
}

TEST_F(DeviceTest, AFixedOrientationIgnoresTheGripUntilRotationIsAskedForAgain) {
    Device::SetDeviceOrientation(O::LandscapeLeft);
    Device::SetOrientation(O::Portrait);
    EXPECT_EQ(Device::orientation(), O::Portrait);
    EXPECT_EQ(Device::requestedOrientation(), O::Portrait);
    // The screen ignores this grip but the device keeps it: once rotation is asked for again
    // below, LandscapeRight shows without another call.
    Device::SetDeviceOrientation(O::LandscapeRight);
    EXPECT_EQ(Device::orientation(), O::Portrait);

    Device::SetOrientation(O::AutoRotation);
    EXPECT_EQ(Device::orientation(), O::LandscapeRight);
    Device::SetOrientation(O::Unknown);  // not an orientation one can ask for
    EXPECT_EQ(Device::requestedOrientation(), O::AutoRotation);
}

TEST_F(DeviceTest, ADesktopIsHeldAsItsScreenIsShaped) {
    // No grip is set in this test, so the shape stands in for it: 2048 by 1536 is wider than high
    // and counts as LandscapeLeft, 1536 by 2048 as Portrait.
    engine::Screen::SetSize(2048, 1536);
    EXPECT_EQ(Device::deviceOrientation(), O::LandscapeLeft);
    EXPECT_EQ(Device::orientation(), O::LandscapeLeft);
    engine::Screen::SetSize(1536, 2048);
    EXPECT_EQ(Device::orientation(), O::Portrait);
}

TEST_F(DeviceTest, LocaleNamesGiveTheLanguage) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Case, the separator and an encoding suffix make no difference. For Chinese the region or
    // script picks the variety, and a bare "zh" stays plain Chinese; a language outside the table,
    // "C" and an empty name give Unknown.
    for (const Case& c : {Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, Case{"zh-Hans", SystemLanguage::ChineseSimplified},
                          Case{"zh_SG", SystemLanguage::ChineseSimplified}, Case{"zh_TW", SystemLanguage::ChineseTraditional},
                          Case{"zh-Hant-HK", SystemLanguage::ChineseTraditional}, Case{"zh", SystemLanguage::Chinese},
                          Case{"ZH", SystemLanguage::Chinese}, Case{"en_GB.UTF-8", SystemLanguage::English},
                          Case{"en", SystemLanguage::English}, Case{"de_DE", SystemLanguage::Unknown},
                          Case{"C", SystemLanguage::Unknown}, Case{"", SystemLanguage::Unknown}})
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;

    Device::SetSystemLanguage(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::ChineseTraditional);
}

TEST_F(DeviceTest, ThePersistentFolderIsTheOneTheEngineWasStartedWith) {
    EXPECT_EQ(Device::persistentDataPath(), t.engine().options().dataDir);
}

TEST(DeviceRunTest, EachRunStartsWithAllRotationsPermitted) {
    {
        // The inner scope ends this engine before the second one starts. Device is reached through
        // static calls, so without a reset at the start both settings would show up in the next
        // run.
        testing_support::TestEngine first;
        Device::SetAutorotateToPortrait(false);
        Device::SetOrientation(O::LandscapeLeft);
    }
    testing_support::TestEngine second;
    EXPECT_TRUE(Device::autorotateToPortrait());
    EXPECT_EQ(Device::requestedOrientation(), O::AutoRotation);
}

}  // namespace
