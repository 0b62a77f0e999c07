#pragma once
// The "Game" scene with its board camera and touch surface on a 1242 x 2208 screen at 96 dpi,
// input joined to the frame, and a HUD double whose bar heights a test sets.
#include <optional>

#include "PlayFixture.h"
#include "app/LevelScreens.h"
#include "engine/input/Input.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "foundation/vemo/SafeArea.h"
#include "play/CameraController.h"

namespace play_test {

// The HUD as the camera sees it: bar heights in world units; sliding away is instant.
class HudDouble : public Sticker::InGameUIController {
public:
    float top = 0, bottomButtons = 0, board = 0;
    void GameOver(bool, bool) override {}
    float GetRectTopButtonsOffset() override { return top; }
    float GetRectBottomButtonsOffset() override { return bottomButtons; }
    float GetBoardOffset() override { return board; }
    void HideInGameUIAnimation(float) override { IsAllInGameUIHiding = true; }
};

class CameraRun : public PlayRun {
protected:
    void SetUp() override {
        PlayRun::SetUp();
        engine::UiSystem::Install(std::nullopt);
        engine::Screen::SetDpi(96);
    }

    // Normal level 1 (the fixture page, 8 x 10 around the origin) once its first boundary ran.
    Sticker::CameraController& StartLevel() {
        Select(Sticker::LevelMode::Normal, 1);
        LoadGame();
        app.Frames(3);
        auto* camera = Sticker::CameraController::Instance();
        EXPECT_NE(camera, nullptr);
        return *camera;
    }
    engine::Camera& Cam() { return *Sticker::CameraController::Instance()->cam; }
    HudDouble& AddHud() { return engine::GameObject::Create("HUD").AddComponent<HudDouble>(); }
    // A page boundary of w x h around the origin.
    engine::Collider2D& Page(float w, float h) {
        auto& c = engine::GameObject::Create("Page").AddComponent<engine::PolygonCollider2D>();
        c.SetPaths({{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}});
        return c;
    }
    void Frame(engine::Camera& cam, engine::Vector3 position, float size) {
        cam.transform().SetPosition(position);
        cam.orthographicSize = size;
    }
};

}  // namespace play_test
