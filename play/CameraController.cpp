/*
 * Drives the level's orthographic camera: start framing, drag and pinch, zoom limits, the finish
 * zoom-out and the framing of a screen capture. The level calls in through hooks filled at start,
 * and touches arrive as CameraTriggerUI events, while one-finger movement is carried out in
 * OnLateFrame. ComputeBoundary turns the page collider, the HUD's room and the screen insets into
 * position limits and a largest size, which the clamps elsewhere read. The position limits depend
 * on the current size, so UpdateZoom refreshes them before it clamps the position. A capture
 * stores the framing, holds off OnLateFrame and puts everything back when it completes.
 */
#include "play/CameraController.h"

#include <algorithm>
#include <cmath>

#include "app/LevelMetadata.h"
#include "app/LevelScreens.h"
#include "app/ScreenOrientationController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/CameraUtils.h"
#include "foundation/helpers/MathUtils.h"
#include "foundation/vemo/SafeArea.h"
#include "play/CameraTriggerUI.h"
#include "play/GameController.h"
#include "play/ScreenCaptureController.h"
#include "play/items/Background.h"

namespace Sticker {

namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// The trigger looks the camera up at its own start and hands itself over; if there is no camera
// instance by then, this code connects nothing to its events.
void CameraTriggerUI::OnStarted() {
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraTriggerUI(*this);
}

// ---- creation and destruction

void CameraController::OnCreated() {
    SceneSingleton::OnCreated();
    if (Instance() != this) return;
    const float reported = engine::Screen::dpi();
    // dpi divides the finger travel in OnCameraDragged, so a zero or non-finite report would spoil
    // both the swipe threshold and the pinch amount; kFallbackDpi stands in for it.
    dpi = Finite(reported) && reported > 0 ? reported : kFallbackDpi;
    zoomOutMin = defaultZoomOutMin;
    zoomOutMax = defaultZoomOutMax;
    highlightsManager = GetComponent<engine::OutlineHighlightManager>();
}

void CameraController::OnStarted() {
    if (Instance() != this) return;
    cam = engine::Camera::main();
    if (!cam) cam = gameObject().GetComponent<engine::Camera>();
    if (!cam) engine::Log::Error("CameraController: no camera to drive");
    initialOrthoSize = OrthoSize();
    if (ScreenOrientationController* orientation = ScreenOrientationController::Instance())
        orientation->onScreenOrientationChanged.Add([this] { UpdateBoundaryAfterDelay(); }, this);

    // The level reaches the camera through its hooks; a slot already filled is kept.
    if (GameController* gc = GameController::Instance()) {
        // The hooks stay in the GameController and OnRemoved does not clear them, so each lambda
        // holds a Ref and tests it instead of capturing this.
        engine::Ref<CameraController> self(this);
        LevelHooks& h = gc->hooks;
        if (!h.setInitialCamera)
            h.setInitialCamera = [self](const LevelMetadata* m) {
                if (self) self->SetInitialCameraPositionAndZoom(m);
            };
        if (!h.loadCameraSettings)
            h.loadCameraSettings = [self](engine::Vector3 p, float size) {
                if (self) self->LoadCameraSettings(p, size);
            };
        // The boundary comes last in the set-up: the delayed update a frame later sees the
        // restored framing too.
        if (!h.setCameraBoundary)
            h.setCameraBoundary = [self](engine::Collider2D* c) {
                if (!self) return;
                self->SetBoundaryCollider(c);
                self->UpdateBoundaryAfterDelay();
            };
        LevelEndHooks& end = gc->endHooks;
        if (!end.setFinishedCamera)
            end.setFinishedCamera = [self](float duration) {
                if (self) self->SetFinishedCamera(duration);
            };
        if (!end.setCameraInputEnabled)
            end.setCameraInputEnabled = [self](bool enabled) {
                if (self) self->SetInputEnabled(enabled);
            };
    }
}

void CameraController::OnRemoved() {
    // A duplicate left OnStarted before subscribing, so only the instance has something to take
    // back. The orientation listener captures a raw this and must be removed before the object
    // goes.
    if (Instance() == this) {
        if (ScreenOrientationController* orientation = ScreenOrientationController::Instance())
            orientation->onScreenOrientationChanged.RemoveAll(this);
        zoomOutTween.Kill();
    }
    SceneSingleton::OnRemoved();
}

void CameraController::ReadFields(engine::FieldReader& fields) {
    fields.Read("swipeTreshold", swipeTreshold);
    fields.Read("defaultZoomOutMin", defaultZoomOutMin);
    fields.Read("defaultZoomOutMax", defaultZoomOutMax);
    fields.Read("realOrthoSize", realOrthoSize);
    fields.Read("paddingSize", paddingSize);
    fields.Read("minStickerSizeToZoom", minStickerSizeToZoom);
    fields.Read("maxStickerSizeToZoom", maxStickerSizeToZoom);
    fields.Read("minZoomBasedOnSize", minZoomBasedOnSize);
    fields.Read("maxZoomBasedOnSize", maxZoomBasedOnSize);
}

// ---- start framing

void CameraController::SetInitialCameraPositionAndZoom(const LevelMetadata* metadata) {
    if (!cam) return;
    // Without metadata the level starts at the default framing.
    const CameraData data = metadata ? metadata->cameraData : CameraData{};
    // This ceiling is provisional: once the GameController, the camera and the boundary collider
    // are all there, UpdateBoundary replaces it with one worked out from the page.
    zoomOutMax = data.isCustomZoom && Finite(data.zoomOutMax) ? data.zoomOutMax : defaultZoomOutMax;
    engine::Vector3 start = data.startingCamera;
    if (!Finite(start.x) || !Finite(start.y)) start = {};
    cam->transform().SetPosition({start.x, start.y, cameraZPosition});
    const float size = data.startingOrthoSize;
    // A size of 0 counts as not set and gives kDefaultStartSize without clamping. The std::max
    // keeps the upper bound from falling below zoomOutMin, because std::clamp is undefined when
    // its bounds cross.
    cam->orthographicSize =
        size == 0 || !Finite(size) ? kDefaultStartSize : std::clamp(size, zoomOutMin, std::max(zoomOutMin, zoomOutMax));
}

void CameraController::LoadCameraSettings(engine::Vector3 camPosition, float orthoSize) {
    if (!cam) return;
    // NaN has to be caught here, since std::clamp would hand it on to the camera unchanged.
    if (!Finite(orthoSize) || !Finite(camPosition.x) || !Finite(camPosition.y)) {
        engine::Log::Warning("CameraController: the saved framing is not a number; the start framing stays");
        return;
    }
    cam->orthographicSize = std::clamp(orthoSize, zoomOutMin, std::max(zoomOutMin, zoomOutMax));
    cam->transform().SetPosition({camPosition.x, camPosition.y, cameraZPosition});
}

void CameraController::UpdateBoundaryAfterDelay() {
    // The lambda captures nothing and takes the camera as a parameter, because a coroutine's frame
    // keeps its parameters but not the captures of a lambda object that is already gone.
    StartRoutine([](CameraController& self) -> engine::Routine {
        co_await engine::NextFrame();
        if (!GameController::Instance()) co_return;
        // UpdateBoundary works out the position limits first and clamps the size last, so with a
        // HUD present UpdateBounds works them out again from the clamped size before the position
        // is clamped.
        self.UpdateBoundary();
        self.UpdateBounds();
        self.ClampPosition();
    }(*this));
}

void CameraController::SetBoundaryCollider(engine::Collider2D* collider) { boundary = collider; }

void CameraController::SetCameraTriggerUI(CameraTriggerUI& trigger) {
    engine::Ref<CameraController> self(this);
    trigger.OnClicked.Add([self](engine::Vector2 p) { if (self) self->OnCameraClicked(p); }, this);
    trigger.OnDragged.Add([self](engine::Vector2 p) { if (self) self->OnCameraDragged(p); }, this);
    trigger.OnReleased.Add([self](engine::Vector2 p) { if (self) self->OnCameraReleased(p); }, this);
}

void CameraController::SetInputEnabled(bool value) {
    isInputEnabled = value;
    // MoveCamera looks at IsDragging and not at isInputEnabled, so a drag under way has to end
    // here or it would go on moving the camera.
    if (!value) IsDragging = false;
}

// ---- boundary

float CameraController::PixelsToWorld(float pixels) const {
    return cam && cam->pixelHeight() > 0 ? CameraUtils::ConvertPixelToWorldUnit(*cam, pixels) : 0;
}

void CameraController::ComputeBoundary(bool releaseHudRoom, bool updateLimits) {
    GameController* gc = GameController::Instance();
    InGameUIController* hud = InGameUIController::Instance();
    // If one of the three is absent, the former limits and size stay as they are.
    if (!gc || !cam || !boundary) return;
    const float s = cam->orthographicSize;
    const float a = cam->aspect();
    const engine::Rect b = boundary->bounds();

    float top = hud ? hud->GetRectTopButtonsOffset() : 0;
    float bottom = gc->IsFinished || !hud ? 0 : hud->GetRectBottomButtonsOffset() + hud->GetBoardOffset();
    // SetFinishedCamera eases finishedCameraEasing from 0 to 1 and the HUD's room shrinks with it:
    // at 0.25, three quarters of top and bottom remain. The clamp is needed because OutBack
    // overshoots 1, which would make the room negative.
    if (releaseHudRoom && hud && hud->IsAllInGameUIHiding) {
        const float e = std::clamp(finishedCameraEasing, 0.0f, 1.0f);
        top *= 1 - e;
        bottom *= 1 - e;
    }
    const engine::Rect safe = engine::Screen::safeArea();
    const float pad = PixelsToWorld(Vemo::SafeArea::globalSafeAreaPadding().y);
    const float insetTop = PixelsToWorld(static_cast<float>(engine::Screen::height()) - safe.height - safe.y);
    const float insetBottom = PixelsToWorld(safe.y);

    // These are limits for the camera's centre. s is half the view's height and s * a half its
    // width, so a page from x = -5 to 5 with padding 1, s = 6 and a = 0.5 gives xMin = -5 - 1 + 3
    // = -3 and xMax = 3.
    xMin = b.x - paddingSize.x + s * a;
    xMax = b.xMax() + paddingSize.x - s * a;
    yMin = b.y + s - bottom - pad - insetBottom;
    yMax = b.yMax() - s + top + insetTop;
    if (!updateLimits) return;

    // The largest size never shows more than the padded page in either direction.
    const float w = b.width + 2 * paddingSize.x;
    const float h = b.height + top + bottom + pad + insetTop + insetBottom;
    // The tighter direction decides. With w = 10 and h = 20, an aspect of 0.45 is below 0.5, so
    // the size is 10 and the view is 20 high and 9 wide; an aspect of 0.625 gives 10 / 1.25 = 8, a
    // view 16 high and 10 wide.
    zoomOutMax = h > 0 && a < w / h ? h / 2 : (a > 0 ? w / (2 * a) : zoomOutMin);
    // A page smaller than the closest zoom would put the maximum under the minimum; raising it
    // keeps the bounds in order for the clamp below and pins the size to zoomOutMin.
    if (zoomOutMin > zoomOutMax) zoomOutMax = zoomOutMin;
    cam->orthographicSize = std::clamp(cam->orthographicSize, zoomOutMin, zoomOutMax);
}

void CameraController::UpdateBoundary() { ComputeBoundary(true, true); }

void CameraController::UpdateBounds() {
    if (!InGameUIController::Instance()) return;
    ComputeBoundary(false, false);
}

engine::Vector3 CameraController::GetClampedPosition(engine::Vector3 p) const {
    // The lower limit first, then the upper one: the upper wins when they cross.
    p.x = std::min(std::max(p.x, xMin), xMax);
    p.y = std::min(std::max(p.y, yMin), yMax);
    return p;
}

void CameraController::ClampPosition() {
    if (!cam) return;
    cam->transform().SetPosition(GetClampedPosition(cam->transform().position()));
}

// ---- touch

engine::Vector3 CameraController::PlanePoint(engine::Vector2 screen) const {
    if (!cam) return {};
    // The page lies in the plane z = 0 and the camera at a negative z, so the depth to the page is
    // -z. With the camera on or past that plane there is no such depth, and 0 is used.
    const float distance = -cam->transform().position().z;
    if (distance <= 0) return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    engine::Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, distance});
    p.z = 0;
    return p;
}

void CameraController::OnCameraClicked(engine::Vector2 position) {
    if (!isInputEnabled) return;
    initialScreenPosition = {position.x, position.y, 0};
}

void CameraController::OnCameraDragged(engine::Vector2 position) {
    if (!isInputEnabled) return;
    if (engine::Input::touchCount() == 2) {
        const engine::Touch t0 = engine::Input::GetTouch(0), t1 = engine::Input::GetTouch(1);
        const engine::Vector2 q0 = t0.position - t0.deltaPosition, q1 = t1.position - t1.deltaPosition;
        // The change in finger distance since the last touch positions, in inches, times 2. At a
        // dpi of 320, fingers going from 320 to 480 pixels apart give 160 / 320 * 2 = 1, and a
        // positive increment zooms in.
        UpdateZoom(((t0.position - t1.position).Length() - (q0 - q1).Length()) / dpi * 2);
        return;
    }
    if (IsDragging) return;
    const engine::Vector2 moved = position - initialScreenPosition.xy();
    // The threshold is compared in inches, so a swipe needs the same finger travel on dense and
    // coarse screens.
    if (moved.Length() / dpi > swipeTreshold) {
        IsDragging = true;
        // The anchor is taken where the threshold is crossed, not where the finger went down;
        // otherwise the page would jump by the distance already travelled.
        initialWorldPosition = PlanePoint(position);
    }
}

void CameraController::OnCameraReleased(engine::Vector2) { IsDragging = false; }

void CameraController::UpdateZoom(float increment) {
    if (!cam) return;
    cam->orthographicSize = std::clamp(cam->orthographicSize - increment, zoomOutMin, std::max(zoomOutMin, zoomOutMax));
    // The limits were worked out for the previous size, so they have to be refreshed between
    // changing the size and clamping the position.
    UpdateBoundary();
    ClampPosition();
    zoomIncrement = increment;
}

void CameraController::MoveCamera() {
    if (!cam) return;
    if (IsDragging) {
        const engine::Vector3 under = PlanePoint(engine::Input::GetTouch(0).position);
        // Moves the camera by the gap between the anchored page point and the point now under the
        // finger, which brings the anchor back under it. The anchor itself stays fixed for the
        // whole drag.
        cam->transform().SetPosition(cam->transform().position() + (initialWorldPosition - under));
        UpdateBoundary();
    }
    ClampPosition();
}

void CameraController::OnLateFrame() {
    // A capture's framing holds until the picture is read.
    if (Instance() != this || !GameController::Instance() || isCaptureInProcess) return;
    const int touches = engine::Input::touchCount();
    if (touches == 1) MoveCamera();
    // Once set by two touches, IsZooming stays on while one finger remains and is cleared only
    // when no touch is left.
    if (touches == 2) IsZooming = true;
    if (touches == 0) IsZooming = false;
}

// ---- framings

float CameraController::ScreenHeightOverWidth() const {
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(std::max(1, engine::Screen::width()));
}

engine::Tween CameraController::TweenSize(float target, float duration, engine::Ease ease, bool updateBoundary) {
    engine::Ref<CameraController> self(this);
    engine::Tween t = engine::DOFloat<CameraController>(
        self, [self] { return self && self->cam ? self->cam->orthographicSize : 0.0f; },
        [self](float v) {
            if (self && self->cam) self->cam->orthographicSize = v;
        },
        target, duration);
    // With updateBoundary each step also clamps the size to the limits through UpdateBoundary.
    // Without it the position is still clamped, but against the limits as they stand.
    t.SetEase(ease).OnUpdate([self, updateBoundary] {
        if (!self) return;
        if (updateBoundary) self->UpdateBoundary();
        self->ClampPosition();
    });
    return t;
}

void CameraController::SetFinishedCamera(float duration) {
    if (!cam) return;
    if (InGameUIController* hud = InGameUIController::Instance()) hud->HideInGameUIAnimation(0.5f);
    TryMoveCameraToCenter(duration);

    const engine::Rect safe = engine::Screen::safeArea();
    const float pad = PixelsToWorld(Vemo::SafeArea::globalSafeAreaPadding().y);
    const float insets = PixelsToWorld(static_cast<float>(engine::Screen::height()) - safe.height);
    const float pageHeight = boundary ? boundary->bounds().height : 0;
    // The view is twice the orthographic size high. If page, padding and insets fit, as 15 units
    // do at size 8 (16 high), the HUD's room is released gradually over the duration; otherwise it
    // is released at once.
    if (pad + insets + pageHeight <= 2 * cam->orthographicSize) {
        finishedCameraEasing = 0;
        engine::Ref<CameraController> self(this);
        engine::DOFloat<CameraController>(
            self, [self] { return self ? self->finishedCameraEasing : 0.0f; },
            [self](float v) {
                if (self) self->finishedCameraEasing = v;
            },
            1, duration)
            .SetEase(engine::Ease::OutBack);
    } else {
        finishedCameraEasing = 1;
    }
    // zoomOutMax has to be up to date before the zoom-out takes it as its target.
    UpdateBoundary();
    StartZoomOutTween(duration);
}

void CameraController::StartZoomOutTween(float duration) {
    // OnFrame comes back here whenever the limit moves, so the running tween is killed first or
    // two of them would write the size. The new one starts from the size reached so far and takes
    // the full duration again.
    zoomOutTween.Kill();
    zoomOutDuration_ = duration;
    // Remembers the limit the running tween is heading for, so that OnFrame can tell when it has
    // moved.
    lastZoomOutMax = zoomOutMax;
    zoomOutTween = TweenSize(zoomOutMax, duration, engine::Ease::OutExpo, false);
    engine::Ref<CameraController> self(this);
    zoomOutTween.OnComplete([self] {
        if (self) self->zoomOutTween = {};
    });
}

void CameraController::OnFrame() {
    if (Instance() != this || !zoomOutTween.IsActive()) return;
    // The finish zoom-out follows a limit that moves while the HUD's room is released.
    UpdateBoundary();
    if (zoomOutMax != lastZoomOutMax) StartZoomOutTween(zoomOutDuration_);
}

void CameraController::KillZoomOutTween() {
    zoomOutTween.Kill();
    zoomOutTween = {};
}

void CameraController::TryMoveCameraToCenter(float duration) {
    if (!cam) return;
    const float r = static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(1, engine::Screen::height()));
    // t runs from 0 at a width-to-height ratio of 0.45 or less to 1 at 0.75 or more. A ratio of
    // 0.6 gives t = 0.5 and a camera y of -3.12 - 0.3 = -3.42.
    const float t = r < 0.45f ? 0 : (std::min(r, 0.75f) - 0.45f) / 0.3f;
    engine::DOMove(cam->transform(), {0, -3.12f - 0.6f * t, cameraZPosition}, duration).SetEase(engine::Ease::OutExpo);
}

void CameraController::SetFinishedCameraBasedOnBackground(Items::Background& background) {
    if (!cam) return;
    // Clamped against the limits of the present size, before the zoom started below begins to
    // change them.
    engine::Vector3 to = GetClampedPosition(background.transform().position());
    to.z = cameraZPosition;
    engine::DOMove(cam->transform(), to, 1).SetEase(engine::Ease::OutExpo);
    engine::SpriteRenderer* r = background.Renderer();
    const engine::Rect bounds = r ? r->bounds() : engine::Rect{};
    SetZoomOutBasedOnSpriteSize({bounds.width, bounds.height});
}

void CameraController::SetZoomOutBasedOnSpriteSize(engine::Vector2 size) {
    if (!cam) return;
    // The half height at which the view is as wide as the sprite's longer side. A 4 by 6 sprite on
    // a screen twice as high as wide gives 6 * 2 * 0.5 = 6, a view 12 high and 6 wide.
    const float target =
        std::clamp(std::max(size.x, size.y) * ScreenHeightOverWidth() * 0.5f, zoomOutMin, std::max(zoomOutMin, zoomOutMax));
    // Completion does not turn input on again, unlike in MoveCameraToTarget; that takes a separate
    // SetInputEnabled(true).
    SetInputEnabled(false);
    const float start = cam->orthographicSize;
    engine::Ref<CameraController> self(this);
    TweenSize(target, 1, engine::Ease::Linear, true).OnComplete([self, target, start] {
        if (self) self->zoomIncrement = target - start;
    });
}

void CameraController::SetCustomFinishedCameraBasedOnBackground(Items::Background& background, float targetOrthoSize,
                                                                 float duration) {
    if (!cam) return;
    const engine::Vector3 p = background.transform().position();
    engine::DOMove(cam->transform(), {p.x, p.y, cameraZPosition}, duration).SetEase(engine::Ease::OutExpo);
    SetCustomZoomOut(targetOrthoSize, duration);
}

void CameraController::SetCustomZoomOut(float targetOrthoSize, float duration) {
    if (!cam) return;
    SetInputEnabled(false);
    const float start = cam->orthographicSize;
    engine::Ref<CameraController> self(this);
    // Passing false keeps the steps from clamping the size, so targetOrthoSize may lie beyond
    // zoomOutMax.
    TweenSize(targetOrthoSize, duration, engine::Ease::Linear, false).OnComplete([self, targetOrthoSize, start] {
        if (self) self->zoomIncrement = targetOrthoSize - start;
    });
}

void CameraController::MoveCameraToTarget(engine::Vector3 targetPosition, float moveDuration, engine::Ease ease,
                                          std::function<void()> onComplete, bool isTargetClamped) {
    // Without a camera or a HUD nothing moves and onComplete is not called.
    if (!cam || !InGameUIController::Instance()) return;
    engine::Vector3 to = isTargetClamped ? GetClampedPosition(targetPosition) : targetPosition;
    to.z = cameraZPosition;
    SetInputEnabled(false);
    engine::Ref<CameraController> self(this);
    engine::DOMove(cam->transform(), to, moveDuration).SetEase(ease).OnComplete([self, onComplete = std::move(onComplete)] {
        // Input comes on before onComplete runs, so a callback that switches it off again, for
        // instance by starting another move, has the last word.
        if (self) self->SetInputEnabled(true);
        if (onComplete) onComplete();
    });
}

void CameraController::ZoomOut() {
    if (!cam) return;
    // The target is read once, here; unlike the finish zoom-out, this tween is not restarted when
    // the limit changes.
    TweenSize(zoomOutMax, 1, engine::Ease::OutExpo, true);
}

void CameraController::SetZoomBasedOnStickerSize(engine::Vector2 stickerSize) {
    if (!cam) return;
    // The zoom range is passed from max to min, so a larger sticker gets a smaller factor and
    // fills more of the view.
    const float f = MathUtils::Map(std::max(stickerSize.x, stickerSize.y), minStickerSizeToZoom, maxStickerSizeToZoom,
                                   maxZoomBasedOnSize, minZoomBasedOnSize);
    // The factor is the view's width counted in sticker widths: a sticker 2 wide with factor 3 on
    // a screen twice as high as wide gives 2 * 3 * 2 * 0.5 = 6, a view 6 wide. The longer side
    // picks the factor, but the width alone is scaled.
    const float target =
        std::clamp(stickerSize.x * f * ScreenHeightOverWidth() * 0.5f, zoomOutMin, std::max(zoomOutMin, zoomOutMax));
    const float start = cam->orthographicSize;
    engine::Ref<CameraController> self(this);
    TweenSize(target, 1, engine::Ease::Linear, true).OnComplete([self, target, start] {
        if (self) self->zoomIncrement = target - start;
    });
}

float CameraController::GetDifferentCameraSizeToScale() const {
    // The present size relative to realOrthoSize, so 5 against 10 gives 0.5; a realOrthoSize of 0
    // gives 1, which leaves a scale unchanged.
    return realOrthoSize != 0 ? OrthoSize() / realOrthoSize : 1;
}

void CameraController::RegisterIndicatorContainer(engine::GameObject* container) { indicatorContainer = container; }

// ---- screen capture

bool CameraController::IsWidthLarger(float w, float h) const {
    const float a = cam ? cam->aspect() : 1;
    // Compares how far the page's width and height are from the view at zoomOutMin, with the
    // height gap turned into width units by the aspect. With zoomOutMin 2 and aspect 0.5 the view
    // is 2 by 4; a 10 by 12 page gives 8 > 8 * 0.5, so its width decides.
    return std::fabs(2 * zoomOutMin * a - w) > std::fabs(2 * zoomOutMin - h) * a;
}

void CameraController::ZoomToCapture(bool isLandscape, bool isDailyResult) {
    ScreenCaptureController* capture = ScreenCaptureController::Instance();
    if (isCaptureInProcess || !cam || !capture) return;
    isCaptureInProcess = true;
    // A finish zoom-out still running ends first, so its end is the framing that comes back.
    if (zoomOutTween.IsActive()) zoomOutTween.Complete();
    // OnFrame does not stop for a capture, so a tween left active here would change the size under
    // it.
    KillZoomOutTween();
    captureFraming_ = {};
    captureFraming_.position = cam->transform().position();
    captureFraming_.size = cam->orthographicSize;
    captureFraming_.isDailyResult = isDailyResult;
    engine::Ref<CameraController> self(this);
    capture->onCaptureCompleted.Add(
        [self](bool) {
            if (self) self->EndCaptureFraming();
        },
        this);

    SetUICaptureMode(true);
    cam->transform().SetPosition({0, 0, captureFraming_.position.z});
    GameController* gc = GameController::Instance();
    if (isDailyResult && gc) gc->SetStickerSlotsToColored(true);
    const engine::Rect b = boundary ? boundary->bounds() : engine::Rect{};
    float w = b.width, h = b.height;
    if (ScreenCaptureController::IsPortraitScreen() && isLandscape) {
        // The parent first: the stage then ends a quarter turned in the world, not half.
        if (gc) gc->transform().SetRotation(engine::Quaternion::Euler(0, 0, -90));
        if (gc && gc->stage) gc->stage->transform().SetRotation(engine::Quaternion::Euler(0, 0, -90));
        // After the quarter turn the page's height lies along the screen's width, so the sides
        // change places for the fit below.
        std::swap(w, h);
    }
    // When the width decides, the height is taken from the screen's shape so that the full width
    // shows: 10 wide on a screen twice as high as wide gives h = 20 and a size of 10.
    if (IsWidthLarger(w, h)) h = w * ScreenHeightOverWidth();
    cam->orthographicSize = h / 2;
}

void CameraController::EndCaptureFraming() {
    // The flag is cleared first, so a second call stops here and cannot restore an outdated
    // framing.
    if (!isCaptureInProcess) return;
    isCaptureInProcess = false;
    if (ScreenCaptureController* capture = ScreenCaptureController::Instance()) capture->onCaptureCompleted.RemoveAll(this);
    GameController* gc = GameController::Instance();
    if (captureFraming_.isDailyResult && gc) gc->SetStickerSlotsToColored(false);
    SetUICaptureMode(false);
    if (cam) {
        cam->orthographicSize = captureFraming_.size;
        cam->transform().SetPosition(captureFraming_.position);
    }
    // Both rotations go to zero rather than to a stored value, whether or not the capture turned
    // them, so a rotation set on either one beforehand is lost. The parent again goes first.
    if (gc) gc->transform().SetRotation(engine::Quaternion::Euler(0, 0, 0));
    if (gc && gc->stage) gc->stage->transform().SetRotation(engine::Quaternion::Euler(0, 0, 0));
}

void CameraController::SetUICaptureMode(bool on) {
    if (InGameUIController* hud = InGameUIController::Instance()) hud->SetCanvasesEnabled(!on);
    if (!on) {
        for (auto& b : captureFraming_.hidden)
            if (b) b->SetEnabled(true);
        captureFraming_.hidden.clear();
        return;
    }
    // Only what shows now is switched off, and only that comes back.
    auto hide = [this](engine::Behaviour* b) {
        if (!b || !b->enabled()) return;
        b->SetEnabled(false);
        captureFraming_.hidden.emplace_back(b);
    };
    if (ResultUIController* result = ResultUIController::Instance())
        for (engine::Canvas* c : result->gameObject().GetComponentsInChildren<engine::Canvas>(true)) hide(c);
    if (indicatorContainer)
        for (engine::SpriteRenderer* r : indicatorContainer->GetComponentsInChildren<engine::SpriteRenderer>(true)) hide(r);
}

void CameraController::RefreshHighlights() {
    if (highlightsManager) highlightsManager->ResetHighlights();
}

}  // namespace Sticker
