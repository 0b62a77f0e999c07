#pragma once
// The orthographic board camera of the "Game" scene: one finger pans, two pinch, and the view
// stays inside the page's boundary with room for the HUD bars and the safe area. It frames the
// page at start and at the end of a level and moves or zooms when the level asks.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

struct LevelMetadata;
class CameraTriggerUI;
namespace Items {
class Background;
}

class CameraController : public Vemo::SceneSingleton<CameraController> {
public:
    static constexpr const char* kTypeName = "Sticker.CameraController";
    static constexpr float cameraZPosition = -20;
    // Start size of a level that names none, and the dpi of a device that reports none.
    static constexpr float kDefaultStartSize = 9;
    static constexpr float kFallbackDpi = 96;

    // Scene values.
    float swipeTreshold = 0.1f;  // inches
    float defaultZoomOutMin = 3;
    float defaultZoomOutMax = 15;
    float realOrthoSize = 12;
    engine::Vector2 paddingSize;
    float minStickerSizeToZoom = 4, maxStickerSizeToZoom = 10;
    float minZoomBasedOnSize = 1.2f, maxZoomBasedOnSize = 2.5f;

    engine::Ref<engine::Collider2D> boundary;
    bool isInputEnabled = true;
    bool isCaptureInProcess = false;
    float zoomOutMin = 3, zoomOutMax = 15;
    float lastZoomOutMax = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    float finishedCameraEasing = 0;
    engine::Vector3 initialScreenPosition;
    engine::Vector3 initialWorldPosition;
    float dpi = kFallbackDpi;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> indicatorContainer;
    engine::Ref<engine::OutlineHighlightManager> highlightsManager;

    bool IsDragging = false;
    bool IsZooming = false;

    float YMin() const { return yMin; }
    float YMax() const { return yMax; }
    float RealOrthoSize() const { return realOrthoSize; }
    float OrthoSize() const { return cam ? cam->orthographicSize : 0; }
    float ZoomIncrement() const { return zoomIncrement; }
    float InitialOrthoSize() const { return initialOrthoSize; }
    bool HasZoomOutTween() const { return zoomOutTween.IsActive(); }

    // Start framing.
    void SetInitialCameraPositionAndZoom(const LevelMetadata* metadata);
    void LoadCameraSettings(engine::Vector3 camPosition, float orthoSize);
    void UpdateBoundaryAfterDelay();
    void SetBoundaryCollider(engine::Collider2D* collider);

    void SetCameraTriggerUI(CameraTriggerUI& trigger);
    void SetInputEnabled(bool value);

    void UpdateBoundary();
    void UpdateBounds();
    void ClampPosition();
    engine::Vector3 GetClampedPosition(engine::Vector3 position) const;

    void OnCameraClicked(engine::Vector2 position);
    void OnCameraDragged(engine::Vector2 position);
    void OnCameraReleased(engine::Vector2 position);
    void UpdateZoom(float increment);
    void MoveCamera();

    // End of a level and other framings.
    void SetFinishedCamera(float duration);
    void TryMoveCameraToCenter(float duration);
    void SetFinishedCameraBasedOnBackground(Items::Background& background);
    void SetCustomFinishedCameraBasedOnBackground(Items::Background& background, float targetOrthoSize, float duration);
    void MoveCameraToTarget(engine::Vector3 targetPosition, float moveDuration, engine::Ease ease,
                            std::function<void()> onComplete, bool isTargetClamped);
    void ZoomOut();
    void SetZoomBasedOnStickerSize(engine::Vector2 stickerSize);
    void KillZoomOutTween();
    float GetDifferentCameraSizeToScale() const;
    void RegisterIndicatorContainer(engine::GameObject* container);
    // Frames the whole picture for a screen capture until the capture controller's completion:
    // the HUD's and the result screen's canvases and the indicators hidden, a landscape picture
    // on a portrait screen turned a quarter. Ignored while a capture framing is active.
    void ZoomToCapture(bool isLandscape, bool isDailyResult);
    // |2 zoomOutMin a - w| > |2 zoomOutMin - h| a, with a the camera's aspect.
    bool IsWidthLarger(float w, float h) const;
    // Every outline highlight goes off (the start of play).
    void RefreshHighlights();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    // Steps shared by UpdateBoundary and UpdateBounds; the limits and the HUD's release only for
    // the first.
    void ComputeBoundary(bool releaseHudRoom, bool updateLimits);
    float PixelsToWorld(float pixels) const;
    // The point of the plane z = 0 under a screen point.
    engine::Vector3 PlanePoint(engine::Vector2 screen) const;
    // The size tweens of the framings: linear or eased, each step keeping the view in bounds.
    engine::Tween TweenSize(float target, float duration, engine::Ease ease, bool updateBoundary);
    void StartZoomOutTween(float duration);
    void SetZoomOutBasedOnSpriteSize(engine::Vector2 size);
    void SetCustomZoomOut(float targetOrthoSize, float duration);
    float ScreenHeightOverWidth() const;
    // The capture's framing undone (its completion, whatever the answer).
    void EndCaptureFraming();
    void SetUICaptureMode(bool on);

    float zoomIncrement = 0;
    float initialOrthoSize = 0;
    float zoomOutDuration_ = 0;
    engine::Tween zoomOutTween;
    int orientationListener_ = 0;

    // The screen capture's framing: what it changed, to put back.
    struct CaptureFraming {
        engine::Vector3 position;
        float size = 0;
        bool isDailyResult = false;
        std::vector<engine::Ref<engine::Behaviour>> hidden;  // canvases and indicators switched off
    } captureFraming_;
};

}  // namespace Sticker
