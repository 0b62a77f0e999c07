#pragma once
// One cell of the tray: shows the sticker it offers (its outline while it waits, a silhouette
// while it is dragged or done) and turns a finger on it into the level's drag events. An emptied
// cell keeps its sticker index, so it still names a sticker that is done.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "play/ui/CustomStickerUI.h"

namespace Sticker::UI {

class StickerUI : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IInitializePotentialDragHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Sticker.UI.StickerUI";

    engine::Ref<engine::Image> iconSticker;
    engine::Ref<engine::Image> iconNumber;
    engine::Ref<engine::Text> textNumber;
    engine::Vector2 defaultScaledSize{0.9f, 0.9f};
    engine::Vector3 scaledSize{0.7f, 0.7f, 1};
    engine::Vector3 finalStickerSize{};
    engine::Rect stickerUIRect{};
    int stickerUIIndex = 0;
    bool isIconNumberActive = false;
    engine::Color silhouetteColor{1, 1, 1, 1};
    engine::SpritePtr outlineSprite, coloredSprite;

    // (stickerIndex, stickerUIIndex, screen position in pixels, isOverUIObject)
    engine::Event<int, int, engine::Vector2, bool> OnClicked;
    // (stickerIndex, screen position, isOverUIObject)
    engine::Event<int, engine::Vector2, bool> OnDragged;
    engine::Event<int, int, engine::Vector2, bool> OnReleased;

    bool IsFilled = false;
    int StickerIndex = 0;
    bool IsInteractable = true;

    void OnClickEventTrigger(engine::Vector2 position);
    void OnDragEventTrigger(engine::Vector2 position);
    void OnReleaseEventTrigger(engine::Vector2 position);

    void Initialize(engine::SpritePtr outline, engine::SpritePtr colored, int stickerIndex);
    // A sticker the page gives its own cell: its picture fitted, its number badge copied (not in
    // Hard and Daily levels), the page's cell switched off.
    void InitializeWithCustomStickerUI(CustomStickerUI& custom, engine::SpritePtr colored, int stickerIndex);
    void SetStickerSize();
    void CompleteSpawnScaleAnimation();
    void Show();
    void Hide();
    void ShowByScaleOutback();
    void HideByScaleOutback();
    void SetIsFilled() { IsFilled = true; }
    void ResetUI();
    void ResetSilhouette();
    void SetSilhouette();
    bool ShownInBoardUI() const;
    void UpdateUIIndex();
    void RevealSprite(std::function<void()> onComplete);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

    void OnPointerDown(engine::PointerEventData& e) override { OnClickEventTrigger(e.position); }
    // A drag follows the finger from its first pixel.
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(engine::PointerEventData& e) override { OnDragEventTrigger(e.position); }
    void OnPointerUp(engine::PointerEventData& e) override { OnReleaseEventTrigger(e.position); }

private:
    void SetIconActive(bool on);
    bool IsPeel() const;
    // Scales the icon from `from` x its resting scale back to it.
    void PopIcon(float from, float duration, float overshoot, std::function<void()> onComplete = {});
    // The badge back under the cell, where it stays put while the icon is scaled.
    void ReturnBadge();
    bool IsHardOrDaily() const;

    engine::Sequence revealSequence_;
};

}  // namespace Sticker::UI
