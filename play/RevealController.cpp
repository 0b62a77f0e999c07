/*
 * Turns a book's backgrounds from grey to coloured by raising a reveal value in each background's
 * material. Set-up comes first: it picks the page, takes the materials and fills lists in which
 * one index stands for one layer. The sweep then raises a shared amount frame by frame, writes it
 * to the page, moves the particle band along and derives each layer's own value from it; the
 * instant fill writes 1 everywhere instead. The band's show and hide are static and need no
 * set-up.
 */
#include "play/RevealController.h"

#include <algorithm>

#include "app/LevelScreens.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/helpers/TweenPresets.h"
#include "play/GameController.h"
#include "play/items/Background.h"
#include "play/items/Book.h"

namespace Sticker {

namespace {

// The background's renderer with its own material showing its grey and coloured pictures.
engine::MaterialPtr TakeMaterial(Items::Background& background, engine::SpriteRenderer& renderer) {
    engine::MaterialPtr material = renderer.material();
    const engine::SpritePtr& none = background.SpriteNone();
    const engine::SpritePtr& colour = background.SpriteFullColored();
    material->SetTexture(engine::Material::kMainTex, none ? none->texture : nullptr);
    material->SetTexture(Items::Background::kColorAlbedo, colour ? colour->texture : nullptr);
    renderer.SetMaterial(material);
    return material;
}

void SetReveal(const engine::MaterialPtr& material, engine::SpriteRenderer* renderer, float value) {
    if (!material) return;
    material->SetFloat(Items::Background::kReveal, value);
    if (renderer) renderer->SetMaterial(material);
}

}  // namespace

void RevealController::SetupRevealControllerBasedOnBackgrounds(const std::vector<Items::Background*>& backgrounds) {
    mainRenderer = nullptr;
    mainBackground = nullptr;
    mainMaterial = nullptr;
    mainTotalDistance = 0;
    allSubRenderer.clear();
    allSubBackground.clear();
    allSubMaterials.clear();
    allSubTotalDistance.clear();
    allSubRevealStart.clear();
    allSubRevealed.clear();
    for (Items::Background* background : backgrounds) {
        if (!background) continue;
        engine::SpriteRenderer* renderer = background->Renderer();
        // The first background that is not null becomes the page even without a renderer; its
        // material then stays null and SetReveal passes over it.
        if (!mainBackground) {
            mainBackground = background;
            mainRenderer = renderer;
            if (!renderer) continue;
            mainMaterial = TakeMaterial(*background, *renderer);
            mainTotalDistance = renderer->bounds().height;
            continue;
        }
        // All lists grow together, with null or 0 for a layer without a renderer, since the later
        // loops use one index for all of them.
        allSubBackground.emplace_back(background);
        allSubRenderer.emplace_back(renderer);
        allSubMaterials.push_back(renderer ? TakeMaterial(*background, *renderer) : nullptr);
        allSubTotalDistance.push_back(renderer ? renderer->bounds().height : 0);
        allSubRevealStart.push_back(0);
        allSubRevealed.push_back(false);
    }
}

void RevealController::SetupRevealController(const Items::Book& nestedBook) {
    SetupRevealControllerBasedOnBackgrounds(nestedBook.Backgrounds());
}

float RevealController::SubRevealStart(float subBottom, float mainBottom, float mainHeight) {
    // A page without height starts its layers at once.
    if (mainHeight <= 0) return -1;
    // With the page's lower edge at 0 and height 10, a layer at 4 starts at 0.4; one at -2 starts
    // at -0.2 and so is partly coloured from the beginning.
    return std::clamp((subBottom - mainBottom) / mainHeight, -1.0f, 1.0f);
}

float RevealController::SubReveal(float amount, float start, float mainHeight, float subHeight) {
    if (subHeight <= 0) return amount >= start ? 1.0f : 0.0f;
    // For page height 10, layer height 5 and start 0.4, amount 0.6 gives 10 / 5 x 0.2 = 0.4. The
    // layer is full at 0.9, where the band meets its top at 9.
    return std::clamp(mainHeight / subHeight * (amount - start), 0.0f, 1.0f);
}

void RevealController::UpdateSubBackgrounds() {
    const float mainBottom = mainRenderer ? mainRenderer->bounds().y : 0;
    for (std::size_t i = 0; i < allSubRenderer.size(); ++i) {
        if (allSubRevealed[i]) continue;
        engine::SpriteRenderer* renderer = allSubRenderer[i].Get();
        if (!renderer) continue;
        engine::Rect bounds = renderer->bounds();
        // Both lower edges are read anew each frame, so the start still holds when the book moves
        // during the sweep; the page's height is the one from set-up.
        const float start = SubRevealStart(bounds.y, mainBottom, mainTotalDistance);
        if (bgRevealAmount < start) continue;
        const float r = SubReveal(bgRevealAmount, start, mainTotalDistance, bounds.height);
        SetReveal(allSubMaterials[i], renderer, r);
        if (r >= 1) allSubRevealed[i] = true;
    }
}

engine::Routine RevealController::AnimateFill(engine::GameObject* particleTransition,
                                              engine::SpriteMaskInteraction spriteMaskInteraction, float duration) {
    // The controller can be destroyed while the routine waits for a frame, so the loop asks this
    // reference before it touches a member.
    engine::Ref<RevealController> self(*this);
    engine::Ref<engine::GameObject> particle;
    if (particleTransition) particle = &ShowParticle(*particleTransition, transform(), spriteMaskInteraction);

    // The band runs over the page's picture, from its lower edge to its upper one.
    float x = 0, start = 0, target = 0;
    if (Items::Background* page = mainBackground.Get()) {
        engine::Vector3 at = page->transform().position();
        float half = 0;
        if (engine::SpriteRenderer* r = page->Renderer(); r && r->sprite) half = r->sprite->WorldSize().y / 2;
        // A sprite 10 high under scales 0.5 and 1.2 gives 5 x 0.6 = 3, so a page at y 1 is swept
        // from -2 to 4.
        half *= transform().localScale().y * page->transform().localScale().y;
        x = at.x;
        start = at.y - half;
        target = at.y + half;
    }

    float t = 0;
    while (self && t < duration) {
        t += engine::Time::deltaTime();
        // Time is added before the clamp, so the last step lands on exactly 1: with 0.4 s frames
        // over 1 s, p is 0.4, 0.8, then 1.
        const float p = std::clamp(t / duration, 0.0f, 1.0f);
        bgRevealAmount = p;
        SetReveal(mainMaterial, mainRenderer.Get(), p);
        if (particle) particle->transform().SetPosition({x, start + p * (target - start), 0});
        UpdateSubBackgrounds();
        co_await engine::NextFrame();
    }
    if (particle) HideParticle(*particle);
}

void RevealController::InstantFill() {
    SetReveal(mainMaterial, mainRenderer.Get(), 1);
    for (std::size_t i = 0; i < allSubMaterials.size(); ++i) SetReveal(allSubMaterials[i], allSubRenderer[i].Get(), 1);
}

engine::GameObject& RevealController::ShowParticle(const engine::GameObject& particleTemplate, engine::Transform& parent,
                                                   std::optional<engine::SpriteMaskInteraction> interaction) {
    engine::GameObject& made = engine::Instantiate(particleTemplate, &parent, false);
    if (auto* ps = made.GetComponent<engine::ParticleSystem>()) {
        ps->sortingLayerName = GameController::SortingLayerNestedBook;
        ps->sortingOrder = InGameUIController::GetOverlaySortingIndex + kParticleOrderAboveOverlay;
        if (interaction) ps->maskInteraction = *interaction;
    }
    made.SetActive(true);
    TweenPresets::ScaleIn(made.transform(), kParticleScaleDuration, 0);
    return made;
}

void RevealController::HideParticle(engine::GameObject& particle) {
    // ShowParticle puts the band under a parent, and it may be destroyed with that parent during
    // the scale-out; the reference is then null.
    engine::Ref<engine::GameObject> owner(particle);
    TweenPresets::ScaleOut(particle.transform(), kParticleScaleDuration).OnComplete([owner] {
        if (owner) engine::Destroy(*owner);
    });
}

}  // namespace Sticker
