// The compass pointer: its label and dial as the compass time runs down, the zoom-out for a big
// slot, the arrow turning to the target, the ring's pulse by distance, and the pause.
#include <cmath>

#include "PlacementFixture.h"
#include "engine/Time.h"
#include "play/CompassController.h"

namespace play_test {
namespace {

using Sticker::CompassController;

TEST(CompassReadout, LabelAndDialRunDownWithTheTimeLeft) {
    struct Case {
        float left;
        const char* text;
        int arc;
    } cases[] = {
        {15, "00:15", 360}, {14.2f, "00:15", 340}, {0.4f, "00:01", 9}, {0, "00:00", 0},
        {75.5f, "01:16", 360}, {-2, "00:-2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(CompassController::TimerText(c.left), c.text);
        EXPECT_EQ(CompassController::DialArc(c.left, 15), c.arc);
    }
}

class CompassRun : public TrayRun {
protected:
    CompassController& Compass() {
        CompassController* compass = CompassController::Instance();
        EXPECT_NE(compass, nullptr);
        return *compass;
    }
    // A level with the compass running on sticker 0's slot, `size` units square.
    Sticker::GameController& Running(float size) {
        Page(4);
        Sticker::GameController& gc = Start();
        Slot(0)->SpriteRenderer()->sprite = Square(size, size);
        gc.powerupCompassTimer = 14.2f;
        gc.isPowerupCompassActive = true;
        app.Frames(2);
        return gc;
    }
};

TEST_F(CompassRun, ABigSlotZoomsTheCameraOutWhenTheCompassStartsPointingAtIt) {
    for (float size : {7.0f, 6.0f}) {
        SCOPED_TRACE(size);
        Running(size);
        EXPECT_EQ(Compass().targetSticker.Get(), Slot(0));
        app.Seconds(1);
        const float zoomOutMax = Sticker::CameraController::Instance()->zoomOutMax;
        EXPECT_EQ(std::abs(engine::Camera::main()->orthographicSize - zoomOutMax) < 0.01f, size > 6.5f)
            << engine::Camera::main()->orthographicSize << " " << zoomOutMax;
        engine::SceneManager::UnloadScene("Game");
        app.Frames(1);
    }
}

TEST_F(CompassRun, TheArrowTurnsToTheTargetTheRingPulsesNearItAndAPauseFreezesTheReadout) {
    Sticker::GameController& gc = Running(2);
    CompassController& compass = Compass();
    app.Seconds(1);
    EXPECT_TRUE(compass.spriteCompass->gameObject().activeSelf());
    const engine::Vector3 at = compass.spriteCompassArrowInside->transform().position();
    const engine::Vector3 to = Slot(0)->transform().position();
    const float wanted = std::atan2(to.y - at.y, to.x - at.x) * 180 / 3.14159265f + 90;
    const float turned = compass.spriteCompassArrowInside->transform().rotation().EulerZ();
    EXPECT_NEAR(std::remainder(turned - wanted, 360.0f), 0, 1);
    EXPECT_EQ(compass.textTimer->text, CompassController::TimerText(gc.powerupCompassTimer));

    // Far away: no pulse; on the target: the full amplitude over a swing.
    auto ringSwing = [&] {
        float lo = 10, hi = -10;
        for (int i = 0; i < 40; ++i) {
            app.Frames(1);
            const float s = compass.spriteCompassArrowOutside->transform().localScale().x;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        return std::pair{lo, hi};
    };
    Slot(0)->transform().SetPosition(compass.spriteCompass->transform().position() + engine::Vector3(12, 0, 0));
    auto [farLo, farHi] = ringSwing();
    EXPECT_FLOAT_EQ(farLo, 1);
    EXPECT_FLOAT_EQ(farHi, 1);
    compass.moveSpeed = 0;  // the body stays where the slot is put
    Slot(0)->transform().SetPosition(compass.spriteCompass->transform().position());
    auto [nearLo, nearHi] = ringSwing();
    EXPECT_NEAR(nearLo, 0.5f, 0.02f);
    EXPECT_NEAR(nearHi, 1.5f, 0.02f);

    // Paused: the level stops counting, the readout keeps its values, the arrow still turns.
    gc.PauseGame();
    const std::string shown = compass.textTimer->text;
    const int arc = compass.overlayMaterial->GetInt(CompassController::kArcProperty);
    gc.powerupCompassTimer -= 5;  // the readout does not even follow a change made meanwhile
    const float left = gc.powerupCompassTimer;
    Slot(0)->transform().SetPosition(compass.spriteCompassArrowInside->transform().position() + engine::Vector3(0, 5, 0));
    const float before = compass.spriteCompassArrowInside->transform().rotation().EulerZ();
    app.Seconds(1);
    EXPECT_FLOAT_EQ(gc.powerupCompassTimer, left);
    EXPECT_EQ(compass.textTimer->text, shown);
    EXPECT_EQ(compass.overlayMaterial->GetInt(CompassController::kArcProperty), arc);
    EXPECT_NE(compass.spriteCompassArrowInside->transform().rotation().EulerZ(), before);
    gc.UnpauseGame();

    // The time runs out: the pointer lets go of its slot and hides.
    app.Seconds(15);
    EXPECT_EQ(compass.targetSticker.Get(), nullptr);
    EXPECT_FALSE(compass.isVisible);
}

}  // namespace
}  // namespace play_test
