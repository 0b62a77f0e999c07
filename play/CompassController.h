#pragma once
// The compass power-up's pointer: a compass floating in the upper middle of the screen whose
// inner arrow turns to the slot of the next sticker, whose outer ring pulses harder the nearer
// that slot is, and whose dial and label run down with the level's compass time.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "foundation/vemo/SceneSingleton.h"

namespace engine {
class FieldReader;
}

namespace Sticker {

namespace Items {
class StickerSlot;
}

class CompassController : public Vemo::SceneSingleton<CompassController> {
public:
    static constexpr const char* kTypeName = "Sticker.CompassController";
    static constexpr const char* kArcProperty = "_Arc2";

    float spriteBigTreshold = 6.5f;
    float moveSpeed = 30;
    float rotateSpeed = 5;
    float scaleSpeed = 10;
    float scaleMaxAmplitude = 0.5f;
    bool isVisible = false;
    bool updateScale = false;
    engine::Ref<Items::StickerSlot> targetSticker;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SpriteRenderer> spriteCompass;
    engine::Ref<engine::SpriteRenderer> spriteCompassArrowInside;
    engine::Ref<engine::SpriteRenderer> spriteCompassArrowOutside;
    engine::Ref<engine::SpriteRenderer> spriteCompassOverlay;
    engine::MaterialPtr overlayMaterial;
    engine::Ref<engine::Text> textTimer;
    bool IsPaused = false;

    void FollowSticker(Items::StickerSlot& sticker);
    void DisableCompass();
    void Pause() { IsPaused = true; }
    void Unpause() { IsPaused = false; }

    void ShowCompass();
    void HideCompass();
    engine::Vector3 GetCompassScale() const;
    void UpdateTimer();
    void SetSortingLayerName(bool isNestedBook);

    // What the label and the dial show for t seconds left of a compass lasting `duration`.
    static std::string TimerText(float secondsLeft);
    static int DialArc(float secondsLeft, float duration);

    void ReadFields(engine::FieldReader& fields) override;
    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;

private:
    // The world point under the upper middle of the screen, on the board's plane.
    engine::Vector3 ScreenPoint() const;
};

}  // namespace Sticker
