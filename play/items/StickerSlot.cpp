/*
 * Runs one sticker place on the page, from empty outline to filled and animated, driven by setup
 * calls, physics triggers and the controller's nested book events. The setters store index,
 * sprites and an animator or rig. FillStickerSlot then marks the slot filled and hands the
 * controller on to the piece, which PlayAnimation relies on. Tap colliders go off when another
 * book opens over the slot's own and come back on when it closes. The highlight is a separate loop
 * stepped by OnFrame between ActivateHighlighter and DisableHighlighter.
 */
#include "play/items/StickerSlot.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/helpers/EasingUtils.h"
#include "play/GameController.h"
#include "play/items/Book.h"
#include "play/items/StickerPiece.h"

namespace Sticker::Items {

namespace {
constexpr const char* kRemap = "_Remap";
}

// Looks the renderer up on first use and caches it. It can still be null, so callers check the
// result.
engine::SpriteRenderer* StickerSlot::SpriteRenderer() {
    if (!spriteRenderer_) spriteRenderer_ = gameObject().GetComponent<engine::SpriteRenderer>();
    return spriteRenderer_.Get();
}

void StickerSlot::SetSpriteRenderer(engine::SpriteRenderer* renderer) { spriteRenderer_ = renderer; }

void StickerSlot::SetStickerIndex(int index) {
    stickerIndex_ = index;
    // Cleared before the lookup, so an index outside the book's sets leaves the slot with no
    // nested book instead of the previous one.
    nestedBook.Reset();
    GameController* gc = GameController::Instance();
    if (Book* b = gc ? gc->Book() : nullptr; b && index >= 0 && static_cast<std::size_t>(index) < b->stickerSets.size())
        nestedBook = b->stickerSets[static_cast<std::size_t>(index)].nestedBook;
}

void StickerSlot::SetSprites(engine::SpritePtr outlineSprite, engine::SpritePtr coloredSprite) {
    engine::SpriteRenderer* r = SpriteRenderer();
    outlineSprite_ = std::move(outlineSprite);
    coloredSprite_ = std::move(coloredSprite);
    GameController* gc = GameController::Instance();
    // The slot works on its own clone because OnFrame writes the remap value into it; a shared
    // material would make other highlighted slots follow this one's phase.
    if (gc && gc->GetHighlightedMaterial()) highlighterMaterial = gc->GetHighlightedMaterial()->Clone();
    // Remembers what DisableHighlighter puts back. Call this while the renderer still has its
    // ordinary material, or the highlight material would be stored as the default.
    if (r) defaultMaterial = r->material();
}

void StickerSlot::SetAnimation(const std::string& animatorController) {
    if (animatorController.empty()) return;
    auto controller = engine::AnimatorController::Load(animatorController);
    if (!controller) return;
    engine::Animator* own = gameObject().GetComponent<engine::Animator>();
    if (!own) own = &gameObject().AddComponent<engine::Animator>();
    // The slot's animator merely stores the controller; the one that plays sits on the piece, see
    // FillStickerSlot.
    own->SetEnabled(false);
    own->SetController(std::move(controller));
    animator = own;
}

void StickerSlot::SetAnimationRig(engine::GameObject* rigObject) {
    if (!rigObject) return;
    rig = rigObject;
    rigAnimators.clear();
    // Its own animator first, then those below it.
    if (engine::Animator* own = rigObject->GetComponent<engine::Animator>()) rigAnimators.emplace_back(own);
    // The search also returns the rig object's own animator, which is already in the list, so it
    // is skipped here.
    for (engine::Animator* a : rigObject->GetComponentsInChildren<engine::Animator>(true))
        if (&a->gameObject() != rigObject) rigAnimators.emplace_back(a);
    engine::SpriteRenderer* own = SpriteRenderer();
    for (engine::SpriteRenderer* r : rigObject->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (!own) break;
        r->sortingLayerName = own->sortingLayerName;
        // The slot's order is added rather than assigned, which keeps the rig's parts in their
        // relative order: parts at 0 and 2 on a slot at 10 become 10 and 12. Since it adds, a
        // second call with the same rig would shift them again.
        r->sortingOrder += own->sortingOrder;
    }
    rigObject->SetActive(false);
}

// Links the piece and, if the slot has an animator, gives the piece the same controller.
// SetAnimation therefore has to come before this call for the piece to be animated.
void StickerSlot::FillStickerSlot(StickerPiece& sticker) {
    stickerPiece = &sticker;
    isFilled = true;
    if (animator) {
        engine::Animator* pieceAnimator = sticker.gameObject().GetComponent<engine::Animator>();
        if (!pieceAnimator) pieceAnimator = &sticker.gameObject().AddComponent<engine::Animator>();
        pieceAnimator->SetController(animator->runtimeAnimatorController());
    }
}

void StickerSlot::PlayAnimation() {
    // Past this check at least one of animator and rig is set, so the rig can be used without a
    // test once the animator branch has returned.
    if (!isFilled || (!animator && !rig)) return;
    if (engine::SpriteRenderer* r = SpriteRenderer()) r->SetEnabled(false);
    StickerPiece* piece = stickerPiece.Get();
    if (piece)
        if (engine::GameObject* mesh = piece->MeshObject()) mesh->SetActive(false);
    // An animator takes precedence over a rig. The piece's sprite renderer stays as it is here,
    // since the piece itself is what the controller animates.
    if (animator) {
        if (engine::Animator* pieceAnimator = piece ? piece->gameObject().GetComponent<engine::Animator>() : nullptr)
            pieceAnimator->SetTrigger("Play");
        return;
    }
    // The rig replaces the picture, so the piece's sprite is switched off as well as the slot's
    // outline and the peel mesh.
    if (piece)
        if (engine::SpriteRenderer* pr = piece->SpriteRenderer()) pr->SetEnabled(false);
    rig->SetActive(true);
    for (auto& a : rigAnimators)
        if (a) a->Play(a->currentState());
}

void StickerSlot::HideSticker() { gameObject().SetActive(false); }
void StickerSlot::RevealSticker() { gameObject().SetActive(true); }

int StickerSlot::GetSortingOrder() {
    engine::SpriteRenderer* r = SpriteRenderer();
    return r ? r->sortingOrder : 0;
}

int StickerSlot::GetSortingLayerID() {
    engine::SpriteRenderer* r = SpriteRenderer();
    return r ? r->sortingLayerValue() : 0;
}

void StickerSlot::ActivateHighlighter() {
    playHighlightEffect = true;
    playHighlightReverse = false;
    // Restarts at the beginning of the rising half, even if a highlight was already running.
    highlightEffectT = 0;
}

void StickerSlot::DisableHighlighter() {
    playHighlightEffect = false;
    if (engine::SpriteRenderer* r = SpriteRenderer(); r && defaultMaterial) r->SetMaterial(defaultMaterial);
}

Book* StickerSlot::BookParent() const {
    if (bookParent) return bookParent.Get();
    GameController* gc = GameController::Instance();
    return gc ? gc->Book() : nullptr;
}

// The search starts at the parent object, not at the slot, and falls back to the main book when no
// ancestor holds one.
Book* StickerSlot::OwnBook() const {
    engine::GameObject* parent = gameObject().parentObject();
    if (Book* b = parent ? parent->GetComponentInParent<Book>() : nullptr) return b;
    GameController* gc = GameController::Instance();
    return gc ? gc->MainBook() : nullptr;
}

float StickerSlot::GetTopYPosition() {
    engine::SpriteRenderer* r = SpriteRenderer();
    // Half the drawn height above the transform's y: at y 3 with bounds 2 high the result is 4.
    // This is the top edge for a picture centred on its transform. Without a renderer it is the
    // transform's y.
    float half = r ? r->bounds().height / 2 : 0;
    return transform().position().y + half;
}

// Returns null for an unfilled slot, so the book listeners leave the collider of an empty slot
// alone and it can still detect a dragged piece.
engine::Behaviour* StickerSlot::TapCollider() const {
    if (StickerPiece* piece = stickerPiece.Get()) return piece->Collider();
    if (isFilled) return gameObject().GetComponent<engine::PolygonCollider2D>();
    return nullptr;
}

void StickerSlot::OnNestedBookOpenedListener(int) {
    GameController* gc = GameController::Instance();
    Book* open = gc ? gc->CurrentNestedBook() : nullptr;
    // Slots inside the book that has just opened keep their colliders, as those are the ones to be
    // tapped now.
    if (!open || OwnBook() == open) return;
    if (engine::Behaviour* c = TapCollider()) c->SetEnabled(false);
}

void StickerSlot::OnNestedBookClosedListener(int) {
    GameController* gc = GameController::Instance();
    // The piece's flag makes this a one-time change: later closings of the same completed book
    // skip the sprite swap and the animation.
    if (nestedBook && stickerPiece && nestedBook->IsCompleted() && !stickerPiece->HasTransformedToFinalSprite()) {
        // The shine transform comes with the effects; the final sprite shows at once until then.
        Book* b = gc ? gc->Book() : nullptr;
        if (b && static_cast<std::size_t>(stickerIndex_) < b->stickerSets.size())
            if (const auto& finalSprite = b->stickerSets[static_cast<std::size_t>(stickerIndex_)].final)
                stickerPiece->SetStickerPieceOnFilled(finalSprite);
        stickerPiece->SetHasTransformedToFinalSprite(true);
        PlayAnimation();
    }
    Book* open = gc ? gc->CurrentNestedBook() : nullptr;
    // The controller must still report the closing book while this event runs. With none reported
    // the method returns here and the collider is not switched back on.
    if (!open || OwnBook() == open) return;
    if (engine::Behaviour* c = TapCollider()) c->SetEnabled(true);
}

void StickerSlot::OnStarted() {
    stickerDraggedTag = GameController::StickerDraggedTag;
    IsSnapped = false;
    if (GameController* gc = GameController::Instance()) {
        // The slot is passed as the owner key, which lets OnRemoved drop both handlers; they
        // capture this and must not outlive the slot.
        gc->onNestedBookOpened.Add([this](int i) { OnNestedBookOpenedListener(i); }, this);
        gc->onNestedBookClosed.Add([this](int i) { OnNestedBookClosedListener(i); }, this);
        subscribed_ = true;
    }
}

void StickerSlot::OnFrame() {
    if (!playHighlightEffect) return;
    highlightEffectT += engine::Time::deltaTime();
    // Capped at 1 so that a long frame cannot push the easing past its end value.
    float t = std::min(highlightEffectT / kHighlightHalfCycle, 1.0f);
    float remap = playHighlightReverse ? EasingUtils::EaseInQuad(1, 0, t) : EasingUtils::EaseInOutSine(0, 1, t);
    if (highlighterMaterial) {
        highlighterMaterial->SetFloat(kRemap, remap);
        if (engine::SpriteRenderer* r = SpriteRenderer()) r->SetMaterial(highlighterMaterial);
    }
    // Each half lasts 0.7 seconds, rising from 0 to 1 and then falling back. Time beyond the half
    // is dropped, not carried over.
    if (highlightEffectT >= kHighlightHalfCycle) {
        highlightEffectT = 0;
        playHighlightReverse = !playHighlightReverse;
    }
}

void StickerSlot::OnRemoved() {
    if (!subscribed_) return;
    if (GameController* gc = GameController::Instance()) {
        gc->onNestedBookOpened.RemoveAll(this);
        gc->onNestedBookClosed.RemoveAll(this);
    }
}

void StickerSlot::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().tag() == GameController::StickerDraggedTag) IsSnapped = true;
}

void StickerSlot::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().tag() == GameController::StickerDraggedTag) IsSnapped = false;
}

void StickerSlot::ReadFields(engine::FieldReader& fields) {
    fields.Read("arrowXOffset", arrowXOffset);
    fields.Read("arrowYOffset", arrowYOffset);
    fields.Read("section", section);
}

}  // namespace Sticker::Items
