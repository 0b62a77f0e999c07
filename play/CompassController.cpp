/*
 * Keeps the compass at a fixed spot of the screen while the camera moves, and aims it at one
 * target slot. FollowSticker sets the target and pops the compass in; OnFrame then does the
 * moving, turning, pulsing and countdown until the target is gone or inactive, or DisableCompass
 * drops it. isVisible records which of the show and hide animations was started last, and
 * updateScale tells OnFrame when the pop-in has finished and the scale is its own to write. The
 * remaining time is read from GameController and never changed here.
 */
#include "play/CompassController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenMakers.h"
#include "foundation/helpers/TweenPresets.h"
#include "play/CameraController.h"
#include "play/GameController.h"
#include "play/items/StickerSlot.h"

namespace Sticker {

void CompassController::ReadFields(engine::FieldReader& fields) {
    fields.Read("moveSpeed", moveSpeed);
    fields.Read("rotateSpeed", rotateSpeed);
    fields.Read("scaleSpeed", scaleSpeed);
    fields.Read("scaleMaxAmplitude", scaleMaxAmplitude);
    fields.ReadRef("spriteCompass", spriteCompass);
    fields.ReadRef("spriteCompassArrowInside", spriteCompassArrowInside);
    fields.ReadRef("spriteCompassArrowOutside", spriteCompassArrowOutside);
    fields.ReadRef("spriteCompassOverlay", spriteCompassOverlay);
    fields.ReadRef("textTimer", textTimer);
}

void CompassController::OnStarted() {
    if (GameController* level = GameController::Instance()) spriteBigTreshold = level->spriteBigSizeThreshold;
    IsPaused = false;
    mainCamera = engine::Camera::main();
    if (spriteCompass) spriteCompass->gameObject().SetActive(false);
    if (spriteCompassOverlay) {
        const engine::MaterialPtr& own = spriteCompassOverlay->sharedMaterial();
        // A private copy keeps the arc value written by UpdateTimer out of the shared material,
        // which other renderers may use. An overlay without a material gets an empty one.
        overlayMaterial = own ? own->Clone() : std::make_shared<engine::Material>();
    }
    DisableCompass();
}

void CompassController::OnRemoved() {
    overlayMaterial.reset();
    SceneSingleton::OnRemoved();
}

// On a 1080 by 1920 screen this is pixel (540, 1152) turned into a world point, with z forced to
// 0. Without a camera it is the origin.
engine::Vector3 CompassController::ScreenPoint() const {
    if (!mainCamera) return {};
    const float x = static_cast<float>(engine::Screen::width() / 2);
    const float y = 0.6f * static_cast<float>(engine::Screen::height());
    engine::Vector3 p = mainCamera->ScreenToWorldPoint({x, y, 0});
    p.z = 0;
    return p;
}

void CompassController::FollowSticker(Items::StickerSlot& sticker) {
    // Jumps straight to the spot, so a new target does not start with the compass gliding in from
    // where it was last left.
    if (spriteCompass) spriteCompass->transform().SetPosition(ScreenPoint());
    targetSticker = &sticker;
    if (engine::SpriteRenderer* sprite = sticker.SpriteRenderer()) {
        const engine::Rect b = sprite->bounds();
        // One large side is enough: with a threshold of 6.5, a slot of 7 by 2 units asks the
        // camera to zoom out.
        if (b.width >= spriteBigTreshold || b.height >= spriteBigTreshold)
            if (CameraController* camera = CameraController::Instance()) camera->ZoomOut();
    }
    SetSortingLayerName(false);
    ShowCompass();
}

void CompassController::DisableCompass() {
    if (Items::StickerSlot* target = targetSticker.Get()) {
        // The slot's collider has to be switched off before the reference is dropped, as the slot
        // cannot be reached from here afterwards. With no target, as at start, only the hiding
        // runs.
        if (auto* collider = target->gameObject().GetComponent<engine::PolygonCollider2D>()) collider->SetEnabled(false);
        targetSticker.Reset();
    }
    HideCompass();
}

void CompassController::ShowCompass() {
    isVisible = true;
    // While this is false OnFrame leaves the scale alone; otherwise it would overwrite the pop-in
    // tween on every frame. The tween's completion sets it again.
    updateScale = false;
    if (!spriteCompass) return;
    // The callbacks can run after this component is gone, so they hold a checked reference instead
    // of this.
    engine::Ref<CompassController> self(this);
    engine::GameObject& body = spriteCompass->gameObject();
    engine::DOScale(body.transform(), GetCompassScale(), 0.25f)
        .SetEase(engine::Ease::OutBack, 2)
        .SetUpdate(true)
        .OnStart([self] {
            if (self && self->spriteCompass) self->spriteCompass->gameObject().SetActive(true);
        })
        .OnComplete([self] {
            if (self) self->updateScale = true;
        });
}

void CompassController::HideCompass() {
    isVisible = false;
    if (spriteCompass) TweenPresets::ScaleOut(spriteCompass->transform(), 0.25f);
}

engine::Vector3 CompassController::GetCompassScale() const {
    const CameraController* camera = CameraController::Instance();
    const float f = camera ? camera->GetDifferentCameraSizeToScale() : 1;
    return {f, f, 1};
}

// FollowSticker resets the layer to the default, so a caller that wants the nested book's layer
// has to call this after it.
void CompassController::SetSortingLayerName(bool isNestedBook) {
    const char* layer = isNestedBook ? GameController::SortingLayerNestedBook : GameController::SortingLayerDefault;
    for (auto* sprite : {spriteCompass.Get(), spriteCompassArrowInside.Get(), spriteCompassArrowOutside.Get()})
        if (sprite) sprite->sortingLayerName = layer;
}

std::string CompassController::TimerText(float t) {
    int minutes = 0;
    float rest = t;
    if (t >= 60) {
        minutes = static_cast<int>(std::floor(t / 60));
        rest = t - 60.0f * static_cast<float>(minutes);
    }
    const int seconds = static_cast<int>(std::ceil(rest));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

// The share of time left as whole degrees, cut down: 15 of 60 seconds gives 90. A duration of zero
// or less gives 0 instead of a division by zero.
int CompassController::DialArc(float t, float duration) {
    const float share = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(share * 360);
}

void CompassController::UpdateTimer() {
    const GameController* level = GameController::Instance();
    if (!level) return;
    const float t = level->powerupCompassTimer;
    if (textTimer) textTimer->text = TimerText(t);
    if (overlayMaterial) {
        overlayMaterial->SetInt(kArcProperty, DialArc(t, GameController::PowerupCompassDuration));
        // This is where the overlay receives its private material; OnStarted only makes it.
        if (spriteCompassOverlay) spriteCompassOverlay->SetMaterial(overlayMaterial);
    }
}

void CompassController::OnFrame() {
    Items::StickerSlot* target = targetSticker.Get();
    // An inactive target hides the compass but is kept, so the compass pops in again once the slot
    // is active.
    if (!target || !target->gameObject().activeInHierarchy()) {
        if (isVisible) HideCompass();
        return;
    }
    if (!isVisible) ShowCompass();
    if (!spriteCompass) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& body = spriteCompass->transform();
    // Covers a share of the gap each frame: at 60 frames a second and speed 30, half of it. The
    // clamp stops a long frame from overshooting.
    body.SetPosition(engine::Vector3::Lerp(body.position(), ScreenPoint(), std::clamp(dt * moveSpeed, 0.0f, 1.0f)));

    const engine::Vector3 to = target->transform().position();
    if (spriteCompassArrowInside) {
        engine::Transform& arrow = spriteCompassArrowInside->transform();
        const engine::Vector3 from = arrow.position();
        // The added 90 makes rotation 0 stand for straight down: a slot directly below gives -90
        // from atan2 and so 0 here.
        const float wanted = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float> + 90;
        const float current = arrow.rotation().EulerZ();
        const float step = std::clamp(dt * rotateSpeed, 0.0f, 1.0f);
        // The remainder picks the shorter way round. From 10 to 350 degrees the difference of 340
        // becomes -20, so the arrow turns back 20 instead of nearly a full circle.
        arrow.SetRotation(engine::Quaternion::Euler(0, 0, current + std::remainder(wanted - current, 360.0f) * step));
    }
    if (updateScale) body.SetLocalScale(GetCompassScale());
    if (spriteCompassArrowOutside) {
        const engine::Vector3 at = body.position();
        const float d = std::hypot(to.x - at.x, to.y - at.y);
        // The pulse fades out with distance and is gone from 10 units on. With an amplitude of 0.5
        // and a slot 4 units away it is 0.3, so the ring swings between 0.7 and 1.3.
        const float a = scaleMaxAmplitude * (1 - std::min(d / 10, 1.0f)) * std::sin(engine::Time::time() * scaleSpeed);
        spriteCompassArrowOutside->transform().SetLocalScale({1 + a, 1 + a, 1 + a});
    }
    // Pausing freezes only the label and dial; the pointer keeps following.
    if (!IsPaused) UpdateTimer();
}

}  // namespace Sticker
