#pragma once
// Colours a finished book: a band of particles sweeps up its first background (the page) and the
// colour follows it through the page's "_Reveal". Every other background is a layer over part of
// the page; it starts when the band reaches its lower edge and catches up so that it is done when
// the band reaches its upper edge. Also the reveal band's show and hide, which the level
// controller's own fill of a book without this component shares.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace Sticker {

namespace Items {
class Background;
class Book;
}  // namespace Items

class RevealController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.RevealController";
    static constexpr float kParticleScaleDuration = 0.2f;
    // The band draws over the HUD's overlays by this much.
    static constexpr int kParticleOrderAboveOverlay = 10;

    engine::Ref<engine::SpriteRenderer> mainRenderer;
    std::vector<engine::Ref<engine::SpriteRenderer>> allSubRenderer;
    engine::Ref<Items::Background> mainBackground;
    std::vector<engine::Ref<Items::Background>> allSubBackground;
    engine::MaterialPtr mainMaterial;
    std::vector<engine::MaterialPtr> allSubMaterials;
    float mainTotalDistance = 0;
    float bgRevealAmount = 0;
    std::vector<float> allSubTotalDistance;
    std::vector<float> allSubRevealStart;
    std::vector<bool> allSubRevealed;

    // The first background is the page, the others its layers; every list starts afresh.
    void SetupRevealControllerBasedOnBackgrounds(const std::vector<Items::Background*>& backgrounds);
    void SetupRevealController(const Items::Book& nestedBook);
    // The sweep, started by the caller on a controller of its own. The amount is exactly 1 from
    // its last frame on.
    engine::Routine AnimateFill(engine::GameObject* particleTransition, engine::SpriteMaskInteraction spriteMaskInteraction,
                                float duration);
    // Every background coloured at once; the amount stays as it is.
    void InstantFill();
    bool IsAllBackgroundRevealed() const { return bgRevealAmount >= 1; }

    // Where a layer starts in the sweep: its lower edge above the page's, in page heights,
    // within -1..1.
    static float SubRevealStart(float subBottom, float mainBottom, float mainHeight);
    // A layer's reveal at sweep amount p: (mainHeight / subHeight)(p - start), within 0..1.
    static float SubReveal(float amount, float start, float mainHeight, float subHeight);

    // The reveal band from its template under parent: on "NestedBook" over the HUD's overlays,
    // cut by the masks as asked (the template's own interaction when none is given), scaled in.
    static engine::GameObject& ShowParticle(const engine::GameObject& particleTemplate, engine::Transform& parent,
                                            std::optional<engine::SpriteMaskInteraction> interaction);
    // Scales the band out, then destroys it.
    static void HideParticle(engine::GameObject& particle);

private:
    // Moves each layer the sweep has reached on; marks the finished ones.
    void UpdateSubBackgrounds();
};

}  // namespace Sticker
