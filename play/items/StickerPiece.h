#pragma once
// The sticker as a board object: spawned when a drag starts or saved progress is restored; it
// follows the finger (tag "StickerDragged") and, once placed, hangs under its slot showing the
// coloured sprite (tag "Sticker").
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PageFlipDeformer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "play/PeelEffect.h"

namespace Sticker::Items {

class StickerPiece : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.Items.StickerPiece";

    bool IsSpriteEnabled() const;
    bool IsMeshEnabled() const;
    bool IsColliderEnabled() const;
    bool HasTransformedToFinalSprite() const { return hasTransformedToFinalSprite; }
    void SetHasTransformedToFinalSprite(bool value) { hasTransformedToFinalSprite = value; }
    bool HasNestedBook() const { return hasNestedBook; }
    int StickerIndex() const { return stickerIndex; }
    engine::SpriteRenderer* SpriteRenderer() const { return stickerSpriteRenderer.Get(); }
    engine::PolygonCollider2D* Collider() const { return collider.Get(); }
    const engine::MaterialPtr& Material() const { return material; }
    engine::GameObject* MeshObject() const { return mesh.Get(); }
    engine::OutlineHighlight* Highlighter() const { return highlighter.Get(); }
    ::PeelEffect* PeelEffect() const { return peelEffect.Get(); }
    engine::MeshRenderer* MeshRenderer() const { return meshRenderer.Get(); }
    engine::SortingGroup* MeshSortingGroup() const { return meshSortingGroup.Get(); }

    // Dragged state: outline sprite, own collider on a kinematic body.
    void Initialize(engine::SpritePtr outlineSprite, int stickerIndex);
    // Placed state; the piece must already hang under its slot.
    void SetStickerPieceOnFilled(engine::SpritePtr coloredSprite);
    void UpdateSortingLayer();
    void SetMaterialSize(const engine::Sprite& sprite);
    void SetCustomMaterialSize(engine::Vector2 customSize);
    void SetSortingOrder(int sortingOrder);
    engine::Vector2 GetSize() const;

    void OnCreated() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::MaterialPtr material;
    engine::MaterialPtr defaultMaterial;
    engine::Ref<engine::PolygonCollider2D> collider;
    // On while the sticker turns into its nested book's final picture.
    engine::Ref<engine::OutlineHighlight> highlighter;
    bool hasNestedBook = false;
    bool hasTransformedToFinalSprite = false;
    int stickerIndex = 0;
    engine::Ref<engine::SpriteRenderer> stickerSpriteRenderer;
    void FindMesh();
    void SetSortingLayer(const char* layer);
    // The peel plane (10 x 10 units in x and z), scaled to the sprite, and what draws and sorts it.
    engine::Ref<engine::GameObject> mesh;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::SortingGroup> meshSortingGroup;
    engine::Ref<::PeelEffect> peelEffect;
};

}  // namespace Sticker::Items
