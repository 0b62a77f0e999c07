// UI flash, image shine and the touch blocker on the simulated clock.
#include "PlacementFixture.h"
#include "play/ui/ImageShineEffect.h"
#include "play/ui/UIFlash.h"
#include "play/ui/UITouchBlocker.h"

namespace play_test {
namespace {

using Sticker::GameController;

TEST_F(PlayRun, ASecondFlashRestartsTheFirstAndOnlyTheFirstCallbackRuns) {
    auto& go = engine::GameObject::Create("Icon");
    auto& image = go.AddComponent<engine::Image>();
    auto shared = std::make_shared<engine::Material>();
    // Other images could share this material, so a flash has to work on another one and hand this
    // one back at the end. The pointer comparisons below check both.
    image.material = shared;
    auto& flash = go.AddComponent<Sticker::UI::UIFlash>();
    int first = 0, second = 0;
    flash.Flash([&] { ++first; });
    EXPECT_NE(image.material, shared);
    app.Seconds(0.05);
    // Still on the way up, two thirds through the 0.075 second rise.
    EXPECT_GT(flash.Opacity(), 0.5f);
    // Called while the first flash runs, it restarts the timing, but its own callback is dropped
    // and the first one is kept.
    flash.Flash(0.3f, [&] { ++second; });
    // 0.075 up, 0.025 held, 0.075 down: from the restart at 0.05 it ends at 0.225.
    app.Seconds(0.15);
    // The clock stands at 0.20, just short of the end at 0.225, so neither callback is due yet.
    EXPECT_EQ(first, 0);
    EXPECT_GT(flash.Opacity(), 0);
    app.Seconds(0.04);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(image.material, shared);
    // A new flash after the end starts afresh with its own values.
    flash.Flash(0.5f, [&] { ++second; });
    // The rise ends at 0.075 and the hold at 0.1, so 0.085 meets the flash at its peak, the 0.5
    // passed in.
    app.Seconds(0.085);
    EXPECT_NEAR(flash.Opacity(), 0.5f, 1e-4);
    app.Seconds(0.2);
    EXPECT_EQ(second, 1);
}

TEST_F(PlayRun, AShineRestsSweepsAndRestsAgainOrSweepsOnce) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        auto& go = engine::GameObject::Create("Button");
        auto& image = go.AddComponent<engine::Image>();
        auto& shine = go.AddComponent<Sticker::ImageShineEffect>();
        shine.targetImage = &image;
        shine.isLoop = loop;
        shine.Play();
        ASSERT_EQ(image.material, shine.Mat());
        // The fallback of -1 tells a material that lacks the property from one whose value is 0.
        auto value = [&] { return image.material->GetFloat(Sticker::ImageShineEffect::kProperty, -1); };
        // The times below fit a rest of 0.75 seconds and a sweep of one: the first sweep runs from
        // 0.75 to 1.75, the next from 2.5 to 3.5.
        app.Seconds(0.7);
        EXPECT_FLOAT_EQ(value(), 0);
        app.Seconds(0.55);  // 1.25 s: half way through the sweep
        EXPECT_NEAR(value(), 0.5f, 0.05f);
        app.Seconds(0.55);  // 1.8 s: the sweep is over
        if (loop) {
            EXPECT_TRUE(shine.isPlaying);
            // While looping, the value stays at the sweep's end through the rest. A single sweep
            // goes back to 0 by itself.
            EXPECT_FLOAT_EQ(value(), 1);
            app.Seconds(0.95);  // 2.75 s: a quarter into the next sweep
            EXPECT_NEAR(value(), 0.25f, 0.05f);
            shine.Stop();
            EXPECT_FLOAT_EQ(value(), 0);
        } else {
            EXPECT_FALSE(shine.isPlaying);
            EXPECT_FLOAT_EQ(value(), 0);
        }
        // An image given another material is left alone.
        auto other = std::make_shared<engine::Material>();
        image.material = other;
        shine.Play();
        app.Seconds(1.25);
        // Half way through a sweep the value would be about 0.5. The fallback shows that nothing
        // was written to the foreign material.
        EXPECT_FLOAT_EQ(other->GetFloat(Sticker::ImageShineEffect::kProperty, -1), -1);
        engine::Destroy(go);
        app.Frames(1);
    }
}

TEST_F(PlayRun, ABlockerHoldsBoardTapsUntilAFrameAfterTheLiftAndNotAfterTheEnd) {
    Select(Sticker::LevelMode::Normal, 1);
    GameController& gc = LoadGame();
    app.Frames(2);
    auto& blocker = engine::GameObject::Create("Blocker").AddComponent<Sticker::UI::UITouchBlocker>();
    engine::PointerEventData e;
    blocker.OnPointerDown(e);
    EXPECT_FALSE(gc.isTouchStickerInputEnabled);
    blocker.OnPointerUp(e);
    EXPECT_FALSE(gc.isTouchStickerInputEnabled);
    // The lift takes effect a frame late, so the touch that ends on the blocker cannot also count
    // as a tap on the board.
    app.Frames(1);
    EXPECT_TRUE(gc.isTouchStickerInputEnabled);

    blocker.OnPointerDown(e);
    blocker.OnPointerUp(e);
    // Set between the lift and its delayed effect, so the pending release has to look at this flag
    // when it runs.
    gc.HasSimulationCompleted = true;
    app.Frames(2);
    EXPECT_FALSE(gc.isTouchStickerInputEnabled);
    // Forced on by hand to show the other direction: after the end a press no longer switches the
    // input off either.
    gc.isTouchStickerInputEnabled = true;
    blocker.OnPointerDown(e);
    EXPECT_TRUE(gc.isTouchStickerInputEnabled);
}

}  // namespace
}  // namespace play_test
