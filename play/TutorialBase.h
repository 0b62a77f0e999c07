#pragma once
// A one-time lesson inside a level: it starts on an event of the level, holds back what could
// distract from the one move it teaches and completes on the event that move raises. Whether it
// was completed (and in which Normal level) is stored, so a lesson that is not repeatable plays
// once in any level.
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Sticker {

class GameController;

class TutorialBase : public engine::Behaviour {
public:
    bool useTutorial = true;
    bool isRepeatable = false;
    engine::Event<> onSkip, onStart, onComplete;

    float iconHandLoopDuration = 0.5f;
    float minIconHandScale = 0.8f;
    float maxIconHandScale = 1.2f;
    engine::Ref<engine::GameObject> handContainer;
    engine::Ref<engine::SpriteRenderer> iconHand;

    // The stored flag and the Normal level it was completed in.
    virtual bool IsCompleted() const;
    virtual void SetIsCompleted(bool value);
    virtual int CompletedAt() const;
    virtual void SetCompletedAt(int level);
    virtual void PlayTutorial() = 0;
    virtual void StopTutorial() = 0;

    bool IsSkipTutorial() const;
    void StartTutorial();
    void CompleteTutorial();

    void ReadFields(engine::FieldReader& fields) override;

protected:
    TutorialBase(const char* completedKey, const char* completedAtKey) : completedKey_(completedKey), completedAtKey_(completedAtKey) {}
    // In use and either repeatable or not done yet: the lesson listens for its events.
    bool WillPlay() const { return useTutorial && (isRepeatable || !IsCompleted()); }
    void ShowHand(bool show);
    // The HUD's three power-up buttons greyed out while the lesson plays, or given back.
    static void ForceDisablePowerUps(bool disable);

private:
    const char* completedKey_;
    const char* completedAtKey_;
};

// The two lessons that teach a tap on a sticker of the page: the board dims under an overlay, and
// a hand and a "tap" label point at the sticker.
class TutorialTapSticker : public TutorialBase {
public:
    static constexpr int kOverlayOrder = 9996;
    static constexpr int kButtonsOrderWhileShown = 9999;

    bool isHideHand = false;
    engine::Sequence sequenceTutorial;
    engine::Vector3 targetPosition{};
    engine::Ref<engine::CanvasGroup> overlayCanvasGroup;
    engine::Ref<engine::Image> imageOverlay;
    // A label on its own world-space canvas.
    engine::Ref<engine::Text> textTapTheSticker;
    engine::Vector3 textTapTheStickerOffset{};

    void ReadFields(engine::FieldReader& fields) override;
    void OnCreated() override;
    void OnRemoved() override;

protected:
    using TutorialBase::TutorialBase;
    // The overlay's canvas drawn by the main camera right in front of it, above the board.
    void SetupOverlayCanvas();
    // Dims the board and brings the hand and the label in, both drawn at `order`.
    void AnimateOverlay(int order);
    void PlaceLabel(engine::Vector3 at);
    void PlaceHand(engine::Vector3 at);
    void HideHandLabelAndOverlay();
    void Unsubscribe();

private:
    void SetLabelAlpha(float alpha);
    void SetHandAlpha(float alpha);
};

}  // namespace Sticker
