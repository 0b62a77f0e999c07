/*
 * Takes a sticker through two stages: Initialize sets it up with its outline for dragging, and
 * SetStickerPieceOnFilled later swaps in the coloured picture for its place in the slot. The piece
 * has both a sprite renderer and a separate mesh, so picture, layer and order are written to the
 * two together and stay matched. Initialize must come first, because it gets the material that the
 * later swap writes to.
 */
#include "play/items/StickerPiece.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "play/GameController.h"
#include "play/PeelEffect.h"
#include "play/items/Book.h"

namespace Sticker::Items {

void StickerPiece::OnCreated() {
    // Refs already set are kept; the lookups just fill the gaps.
    if (!stickerSpriteRenderer) stickerSpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!peelEffect) peelEffect = gameObject().GetComponent<::PeelEffect>();
    FindMesh();
}

void StickerPiece::FindMesh() {
    if (!mesh) return;
    if (!meshRenderer) meshRenderer = mesh->GetComponent<engine::MeshRenderer>();
    if (!meshSortingGroup) meshSortingGroup = mesh->GetComponent<engine::SortingGroup>();
}

void StickerPiece::OnRemoved() {
    // Drops this piece's share of both materials; a renderer still holding one keeps it alive.
    material.reset();
    defaultMaterial.reset();
}


bool StickerPiece::IsSpriteEnabled() const { return stickerSpriteRenderer && stickerSpriteRenderer->enabled(); }
bool StickerPiece::IsMeshEnabled() const { return mesh && mesh->activeSelf(); }
bool StickerPiece::IsColliderEnabled() const { return collider && collider->enabled(); }

void StickerPiece::Initialize(engine::SpritePtr outlineSprite, int index) {
    gameObject().SetTag(GameController::StickerDraggedTag);
    stickerIndex = index;
    if (!stickerSpriteRenderer) stickerSpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* r = stickerSpriteRenderer.Get();
    if (r) r->sprite = outlineSprite;
    FindMesh();
    // With no mesh renderer the piece gets a material of its own, so that the texture step below
    // has something to write to.
    material = meshRenderer ? meshRenderer->material() : std::make_shared<engine::Material>();

    GameController* gc = GameController::Instance();
    Book* b = gc ? gc->Book() : nullptr;
    // The range is tested before the set is read, so an index outside the current book leaves
    // hasNestedBook as it was.
    if (b && index >= 0 && static_cast<std::size_t>(index) < b->stickerSets.size() &&
        b->stickerSets[static_cast<std::size_t>(index)].nestedBook) {
        hasNestedBook = true;
        if (r) defaultMaterial = r->material();
    }
    UpdateSortingLayer();
    if (outlineSprite) {
        material->SetTexture(engine::Material::kMainTex, outlineSprite->texture);
        SetMaterialSize(*outlineSprite);
    }
    if (!collider) collider = &gameObject().AddComponent<engine::PolygonCollider2D>();
    collider->SetEnabled(true);
    // Kinematic, so that gravity and forces leave the piece where the code puts it.
    if (!gameObject().GetComponent<engine::Rigidbody2D>())
        gameObject().AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
    if (!highlighter) highlighter = gameObject().GetComponent<engine::OutlineHighlight>();
}

void StickerPiece::SetStickerPieceOnFilled(engine::SpritePtr coloredSprite) {
    gameObject().SetTag(GameController::StickerTag);
    engine::SpriteRenderer* r = stickerSpriteRenderer.Get();
    if (r) r->sprite = coloredSprite;
    if (highlighter) highlighter->SetHighlighted(false);
    if (coloredSprite) {
        if (material) material->SetTexture(engine::Material::kMainTex, coloredSprite->texture);
        SetMaterialSize(*coloredSprite);
    }
    bool nested = false;
    GameController* gc = GameController::Instance();
    // The owning book is looked for from the slot's parent up, so the piece must already be a
    // child of its slot; with no such parents no owner is found and the piece goes to the default
    // layer.
    engine::GameObject* slotObject = gameObject().parentObject();
    engine::GameObject* slotParent = slotObject ? slotObject->parentObject() : nullptr;
    if (Book* owner = slotParent ? slotParent->GetComponentInParent<Book>() : nullptr)
        nested = gc && owner != gc->MainBook() && !owner->bookData.isMainBook;
    SetSortingLayer(nested ? GameController::SortingLayerNestedBook : GameController::SortingLayerDefault);
    // In a nested book the piece is clipped by the frame's mask, as Book::Initialize does for the
    // book's own pictures.
    if (r) r->maskInteraction = nested ? engine::SpriteMaskInteraction::VisibleInsideMask : engine::SpriteMaskInteraction::None;
}

void StickerPiece::SetSortingLayer(const char* layer) {
    if (stickerSpriteRenderer) stickerSpriteRenderer->sortingLayerName = layer;
    if (meshSortingGroup) meshSortingGroup->sortingLayerName = layer;
}

// Goes by whether a nested book is open now, where SetStickerPieceOnFilled goes by the book that
// owns the slot.
void StickerPiece::UpdateSortingLayer() {
    GameController* gc = GameController::Instance();
    bool nested = gc && gc->CurrentNestedBook();
    SetSortingLayer(nested ? GameController::SortingLayerNestedBook : GameController::SortingLayerDefault);
}

void StickerPiece::SetMaterialSize(const engine::Sprite& sprite) { SetCustomMaterialSize(sprite.WorldSize()); }

void StickerPiece::SetCustomMaterialSize(engine::Vector2 size) {
    if (!mesh) return;
    // Width goes to x and height to z, each times 0.1, and y stays at 1: a 3 by 2 sprite gives
    // (0.3, 1, 0.2).
    mesh->transform().SetLocalScale({size.x * 0.1f, 1, size.y * 0.1f});
    mesh->transform().SetLocalPosition({0, 0, 0});
}

void StickerPiece::SetSortingOrder(int sortingOrder) {
    if (stickerSpriteRenderer) stickerSpriteRenderer->sortingOrder = sortingOrder;
    if (meshSortingGroup) meshSortingGroup->sortingOrder = sortingOrder;
}

// An empty size means there is no picture to measure.
engine::Vector2 StickerPiece::GetSize() const {
    if (!stickerSpriteRenderer || !stickerSpriteRenderer->sprite) return {};
    engine::Rect b = stickerSpriteRenderer->bounds();
    return {b.width, b.height};
}

void StickerPiece::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("stickerSpriteRenderer", stickerSpriteRenderer);
    fields.ReadRef("mesh", mesh);
    fields.ReadRef("highlighter", highlighter);
    fields.ReadRef("meshRenderer", meshRenderer);
    fields.ReadRef("meshSortingGroup", meshSortingGroup);
    fields.ReadRef("peelEffect", peelEffect);
}

}  // namespace Sticker::Items
