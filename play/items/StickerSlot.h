#pragma once
// A sticker's place on the page: drawn as its outline until filled. It snaps while the dragged
// piece touches its trigger, and keeps the pieces of other books from answering taps while a
// nested book is open.
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace Sticker::Items {

class Book;
class StickerPiece;

class StickerSlot : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.Items.StickerSlot";
    static constexpr float kHighlightHalfCycle = 0.7f;

    bool IsFilled() const { return isFilled; }
    bool IsSnapped = false;
    int StickerIndex() const { return stickerIndex_; }
    const engine::SpritePtr& OutlineSprite() const { return outlineSprite_; }
    const engine::SpritePtr& ColoredSprite() const { return coloredSprite_; }
    engine::SpriteRenderer* SpriteRenderer();
    float ArrowXOffset() const { return arrowXOffset; }
    float ArrowYOffset() const { return arrowYOffset; }
    const std::string& Section() const { return section; }
    bool HasSecretGift() const { return hasSecretGift; }
    bool IsHighlighting() const { return playHighlightEffect; }
    bool IsHighlightFalling() const { return playHighlightReverse; }
    const engine::MaterialPtr& HighlighterMaterial() const { return highlighterMaterial; }

    void SetStickerIndex(int stickerIndex);
    void SetSprites(engine::SpritePtr outlineSprite, engine::SpritePtr coloredSprite);
    // The placed sticker's animation: a disabled animator on the slot holds the named controller
    // for the piece. No name, or a controller that cannot be had, leaves the slot without one.
    void SetAnimation(const std::string& animatorController);
    engine::Animator* GetAnimator() const { return animator.Get(); }
    // A rig drawn in the slot's place when the sticker is placed; hidden until then.
    void SetAnimationRig(engine::GameObject* rigObject);
    void SetSpriteRenderer(engine::SpriteRenderer* renderer);
    void SetBookParent(Book* book) { bookParent = book; }
    void SetHasSecretGift() { hasSecretGift = true; }
    void FillStickerSlot(StickerPiece& sticker);
    void FillStickerSlot() { isFilled = true; }
    void PlayAnimation();
    void HideSticker();
    void RevealSticker();
    StickerPiece* GetStickerPiece() const { return stickerPiece.Get(); }
    int GetSortingOrder();
    int GetSortingLayerID();
    void ActivateHighlighter();
    void DisableHighlighter();
    bool IsHighlighted() const { return playHighlightEffect; }
    // The nested book the slot lies in, else the controller's book.
    Book* BookParent() const;
    Book* NestedBook() const { return nestedBook.Get(); }
    float GetTopYPosition();
    void ResetSnap() { IsSnapped = false; }
    // The slot's shine holds while a placement in front of it animates.
    void PauseShineEffect() { shinePaused_ = true; }
    void ContinueShineEffect() { shinePaused_ = false; }
    bool IsShinePaused() const { return shinePaused_; }

    void OnNestedBookOpenedListener(int openedStickerIndex);
    void OnNestedBookClosedListener(int completedStickerIndex);

    void OnStarted() override;
    void OnFrame() override;
    void OnRemoved() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    // The book of the slot's parent object, else the controller's main page.
    Book* OwnBook() const;
    // The collider that answers taps for this slot: the piece's, or the slot's own when it was
    // filled without one (peeled).
    engine::Behaviour* TapCollider() const;

    engine::MaterialPtr defaultMaterial;
    engine::MaterialPtr highlighterMaterial;
    engine::Ref<engine::Animator> animator;
    engine::Ref<StickerPiece> stickerPiece;
    engine::Ref<engine::GameObject> rig;
    std::vector<engine::Ref<engine::Animator>> rigAnimators;
    engine::Ref<Book> bookParent;
    engine::Ref<Book> nestedBook;
    float highlightEffectT = 0;
    bool playHighlightEffect = false;
    bool playHighlightReverse = false;
    bool hasSecretGift = false;
    std::string stickerDraggedTag;
    float arrowYOffset = 0, arrowXOffset = 0;
    std::string section;
    bool isFilled = false;
    int stickerIndex_ = 0;
    engine::SpritePtr outlineSprite_, coloredSprite_;
    engine::Ref<engine::SpriteRenderer> spriteRenderer_;
    bool subscribed_ = false;
    bool shinePaused_ = false;
};

}  // namespace Sticker::Items
