/*
 * Checks how CanvasFix sets up a canvas scaler: which side of the screen it matches, when it does
 * so and what happens without a scaler. MatchFor is tested alone as a pure function of the screen
 * size, then the component is run on live objects for each of its moments. The tests share the
 * static screen size and reference resolution, so each sets the screen it needs before adding or
 * instantiating a fix.
 */
#include "foundation/framework/CanvasFix.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/framework/FrameworkConfig.h"
#include "support/TestEngine.h"

using engine::CanvasScaler;
using engine::GameObject;
using TiravoFramework::CanvasFix;
using TiravoFramework::FrameworkConfig;

namespace {

TEST(CanvasFixMatch, SquatScreensMatchTheHeightAndSlenderOnesTheWidth) {
    struct Case {
        int width, height;
        float match;
    };
    // The longer side is divided by the shorter one, whichever way the screen is turned. Below 1.7
    // the result is 1, the height; from 1.7 on it is 0, the width.
    const Case cases[] = {
        {1080, 1920, 0},  // 1.78
        {1536, 2048, 1},  // 1.33
        {1920, 1080, 0},  // landscape, 1.78
        {1242, 2208, 0},
        {1000, 1690, 1},  // 1.69
        {1000, 1700, 0},  // exactly 1.7
        {800, 800, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CanvasFix::MatchFor(c.width, c.height), c.match) << c.width << "x" << c.height;
}

struct CanvasFixTest : ::testing::Test {
    testing_support::TestEngine t;
    engine::Vector2 saved = FrameworkConfig::ReferenceResolution;
    void SetUp() override { FrameworkConfig::ReferenceResolution = {1242, 2208}; }
    void TearDown() override { FrameworkConfig::ReferenceResolution = saved; }

    // A canvas template whose fit waits for the given moment.
    static std::unique_ptr<GameObject> Template(CanvasFix::FixLifeCycle moment) {
        // Detached, so the template is not part of a scene; the moment is set on it here and is
        // already in place when a copy wakes.
        auto root = GameObject::CreateDetached("Canvas");
        root->AddComponent<CanvasScaler>();
        root->AddComponent<CanvasFix>()._fixLifeCycle = moment;
        return root;
    }
};

TEST_F(CanvasFixTest, ByDefaultTheScalerIsFittedAsSoonAsTheFixIsAdded) {
    engine::Screen::SetSize(1536, 2048);
    GameObject& go = GameObject::Create("DialogCanvas");
    auto& scaler = go.AddComponent<CanvasScaler>();
    auto& fix = go.AddComponent<CanvasFix>();
    EXPECT_EQ(fix._canvasScaler.Get(), &scaler);
    EXPECT_EQ(scaler.uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.referenceResolution, (engine::Vector2{1242, 2208}));
    EXPECT_EQ(scaler.screenMatchMode, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(scaler.matchWidthOrHeight, 1);
    // Matching the width would scale by 1536 / 1242 = 1.24 and make the 2208 units 2731 pixels
    // tall, more than the 2048 there are.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1536, 2048}), 2048.0f / 2208);  // the whole height shows
}

TEST_F(CanvasFixTest, TheFitWaitsForItsMomentAndHappensOnlyOnce) {
    engine::Screen::SetSize(1536, 2048);
    auto enabled = Template(CanvasFix::FixLifeCycle::WhenEnabled);
    // An inactive template gives an inactive copy, so being instantiated does not yet count as
    // being enabled. The other template stays active and waits for its first frame instead.
    enabled->SetActive(false);
    auto started = Template(CanvasFix::FixLifeCycle::WhenStarted);

    GameObject& onEnable = engine::Instantiate(*enabled);
    GameObject& onStart = engine::Instantiate(*started);
    // Still in the scaler's initial mode, which shows that neither copy was fitted by
    // instantiation alone.
    EXPECT_EQ(onEnable.GetComponent<CanvasScaler>()->uiScaleMode, CanvasScaler::ScaleMode::ConstantPixelSize);
    EXPECT_EQ(onStart.GetComponent<CanvasScaler>()->uiScaleMode, CanvasScaler::ScaleMode::ConstantPixelSize);

    onEnable.SetActive(true);
    EXPECT_EQ(onEnable.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
    t.Frames(1);
    EXPECT_EQ(onStart.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);

    // A later turn of the screen is not followed.
    engine::Screen::SetSize(1080, 1920);
    // Enabling the object again brings its moment round a second time. At 1080 x 1920 a new fit
    // would give 0, so the 1 found below is the first fit still standing.
    onEnable.SetActive(false);
    onEnable.SetActive(true);
    t.Frames(1);
    EXPECT_EQ(onEnable.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
    EXPECT_EQ(onStart.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
}

TEST_F(CanvasFixTest, AFixWithoutAScalerOnlyLogs) {
    GameObject& go = GameObject::Create("Bare");
    auto& fix = go.AddComponent<CanvasFix>();
    EXPECT_EQ(fix._canvasScaler, nullptr);
    EXPECT_TRUE(t.log().Contains("CanvasFix: Bare has no canvas scaler"));
}

}  // namespace
