// The picture's colour at a win: the book's own RevealController sweep, or the level
// controller's fill of each background.
#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "play/GameController.h"
#include "play/RevealController.h"
#include "play/items/Background.h"
#include "play/items/Book.h"

namespace Sticker {

void GameController::BindPictureReveal() {
    // A hook that is already set is kept, so binding again or after another owner changes nothing.
    if (endHooks.revealPicture) return;
    endHooks.revealPicture = [this] { return RevealPictureOnWin(); };
}

engine::Routine GameController::AnimateFill(Items::Background* background, Items::Book* owner, float duration) {
    // The routine is suspended between frames, and the background may be destroyed meanwhile;
    // hence the checked references.
    engine::Ref<Items::Background> layer(background);
    engine::Ref<engine::GameObject> particle;
    if (particleTransitionTemplate)
        particle = &RevealController::ShowParticle(*particleTransitionTemplate, transform(), std::nullopt);
    float h = 0;
    if (engine::SpriteRenderer* r = background ? background->Renderer() : nullptr; r && r->sprite) h = r->sprite->WorldSize().y;
    const float y = owner ? owner->transform().localPosition().y : 0;
    // The particle climbs from the lower to the upper edge around the owner's y: with y = 1 and
    // height 8 it goes from -3 to 5 and is at 1 halfway.
    const float start = y - h * 0.5f, target = y + h * 0.5f;

    float t = 0;
    while (t < duration) {
        t += engine::Time::deltaTime();
        // The clamp makes the last step exactly 1 even when a frame overshoots. A duration of 0
        // skips the loop, so there is no division by zero.
        const float p = std::clamp(t / duration, 0.0f, 1.0f);
        if (layer) layer->UpdateMaterial(p);
        if (particle) particle->transform().SetPosition({0, start + p * (target - start), 0});
        co_await engine::NextFrame();
    }
    if (particle) RevealController::HideParticle(*particle);
    // Counted even if the background has gone, because RevealPictureOnWin waits for this number.
    ++completedFillAnimationCount;
}

engine::Routine GameController::RevealPictureOnWin() {
    Items::Book* target = book.Get();
    if (!target) co_return;
    if (RevealController* reveal = target->gameObject().GetComponent<RevealController>()) {
        reveal->SetupRevealControllerBasedOnBackgrounds(target->Backgrounds());
        StartRoutine(reveal->AnimateFill(particleTransitionTemplate.Get(), engine::SpriteMaskInteraction::VisibleOutsideMask,
                                         kWinRevealDuration));
        engine::Ref<RevealController> sweep(reveal);
        // A controller destroyed during its sweep counts as revealed, so the wait still ends.
        auto revealed = [&sweep] { return !sweep || sweep->IsAllBackgroundRevealed(); };
        co_await engine::Until(revealed);
        co_return;
    }
    for (Items::Background* background : target->Backgrounds()) StartRoutine(AnimateFill(background, target, kWinRevealDuration));
    // Waits on the shared counter, so fillAnimationCount must not exceed the number of fills that
    // finish.
    auto filled = [this] { return completedFillAnimationCount >= fillAnimationCount; };
    co_await engine::Until(filled);
}

}  // namespace Sticker
