#pragma once
// Makes a placed sticker look like paper pressed onto the page or peeled off it, by bending the
// piece's mesh with its page-flip deformer. The sequence (and so the completion) runs on unscaled
// time, the bend and its early callbacks on the scaled clock: at time scale 1 both end together.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class PageFlipDeformer;
class SpriteRenderer;
}  // namespace engine

class PeelEffect : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PeelEffect";

    int PeelAngle() const { return peelAngle; }
    // Sets the direction of the bend (the deformer's axis y angle); a take-out asks for 90.
    void SetPeelAngle(int angle);
    // Press on: the turn runs from maxTurn to flat; onAlmostComplete at 98 % of the bend.
    void AnimatePut(std::function<void()> onComplete = {}, std::function<void()> onAlmostComplete = {});
    // Peel off: the turn runs from flat to maxPeelTurn; onAlreadyStarted at 2 % of the bend.
    void AnimateTakeOut(std::function<void()> onComplete = {}, std::function<void()> onAlreadyStarted = {});

    void OnActivated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

    engine::Sequence sequenceEffect;
    int peelAngle = -90;
    engine::Ref<engine::PageFlipDeformer> pageFlip;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float maxTurn = 40;
    float maxPeelTurn = 60;
    float duration = 0.75f;
    float horizontalThreshold = 1;

private:
    // One sequence that starts the scaled bend from `from` to `to` and calls `onMark` once the
    // bend's own clock passes `markFraction` of the duration.
    void Animate(float from, float to, bool easeIn, float markFraction, std::function<void()> onComplete,
                 std::function<void()> onMark);
};
