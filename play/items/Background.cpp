/*
 * Keeps one sprite renderer and one material in step for a picture layer. Sprites arrive from
 * ReadFields or SetBackgroundSprites, and Initialize then puts the grey one on the renderer, takes
 * its material and starts with nothing revealed. Later UpdateMaterial calls change how much colour
 * shows, and new sprites reach the material at the next such call.
 */
#include "play/items/Background.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/corvel/Stage.h"

namespace Sticker::Items {

void Background::OnCreated() { FindRenderer(); }

engine::SpriteRenderer* Background::FindRenderer() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    return spriteRenderer.Get();
}

// Being const, it cannot store what it finds, so until FindRenderer has found the renderer each
// call searches again.
engine::SpriteRenderer* Background::Renderer() const {
    return spriteRenderer ? spriteRenderer.Get() : gameObject().GetComponent<engine::SpriteRenderer>();
}

void Background::SetStage(Corvel::Stage* stage) { stage_ = stage; }

void Background::Initialize(bool isMain) {
    engine::SpriteRenderer* r = FindRenderer();
    if (r) r->sprite = spriteNone;
    engine::Vector3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, isMain ? 10.0f : 0.0f});
    if (r) usedMaterial = r->material();
    UpdateMaterial(0);
}

void Background::UpdateMaterial(float revealValue) {
    engine::SpriteRenderer* r = FindRenderer();
    // Called before Initialize, it fetches the material itself; with no renderer either, there is
    // nothing to update.
    if (!usedMaterial) {
        if (!r) return;
        usedMaterial = r->material();
    }
    // A missing sprite clears its texture, so no earlier picture stays in the material.
    usedMaterial->SetTexture(engine::Material::kMainTex, spriteNone ? spriteNone->texture : nullptr);
    usedMaterial->SetTexture(kColorAlbedo, spriteFullColored ? spriteFullColored->texture : nullptr);
    usedMaterial->SetFloat(kReveal, revealValue);
    if (r) r->SetMaterial(usedMaterial);
}

int Background::GetSortingOrder() {
    engine::SpriteRenderer* r = FindRenderer();
    return r ? r->sortingOrder : 0;
}

void Background::SetSortingOrder(int index) {
    if (engine::SpriteRenderer* r = FindRenderer()) r->sortingOrder = index;
}

void Background::SetBackgroundSprites(engine::SpritePtr none, engine::SpritePtr fullColored) {
    spriteNone = std::move(none);
    spriteFullColored = std::move(fullColored);
}

void Background::ReadFields(engine::FieldReader& fields) {
    // A missing or empty path leaves the sprite as it was.
    auto sprite = [&](const char* key, engine::SpritePtr& out) {
        std::string path = fields.Get<std::string>(key, "");
        if (!path.empty()) out = engine::Sprite::Load(path);
    };
    sprite("spriteNone", spriteNone);
    sprite("spriteFullColored", spriteFullColored);
    sprite("spriteFullColoredZh", spriteFullColoredZh);
}

}  // namespace Sticker::Items
