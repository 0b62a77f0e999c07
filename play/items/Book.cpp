/*
 * Turns page data into a list of stickers and sets the page up in the scene. ReadFields fills
 * stickerSets by position, and that position is the index GetRelatedStickerSlot takes. Initialize
 * places the page and, for a nested book, works in a fixed order: mask the book's own pictures,
 * add the overlay, frame and close button, then move all the sprites to one sorting layer.
 * IsCompleted reads the slots afresh on each call and stores nothing.
 */
#include "play/items/Book.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "play/GameController.h"
#include "play/items/Background.h"
#include "play/items/NestedBookCloseButton.h"
#include "play/items/StickerSlot.h"

namespace Sticker::Items {

namespace {

// Null stands for no sprite: the key is missing, is not a string or holds an empty path.
engine::SpritePtr ReadSprite(const nlohmann::ordered_json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_string() || it->get<std::string>().empty()) return nullptr;
    return engine::Sprite::Load(it->get<std::string>());
}

// A list of object paths into refs that stay where they are until the template is built.
template <typename T>
void ReadRefList(engine::FieldReader& fields, const nlohmann::ordered_json& list, std::vector<engine::Ref<T>>& out) {
    if (!list.is_array()) return;
    // Sized once up front, since ReadRefValue is given a reference to each element and growing the
    // vector later could move them.
    out.assign(list.size(), {});
    for (std::size_t i = 0; i < list.size(); ++i) fields.ReadRefValue(list[i], out[i]);
}

}  // namespace

// Empty refs are left out, so a position in the result can differ from the one in backgrounds.
std::vector<Background*> Book::Backgrounds() const {
    std::vector<Background*> out;
    for (const auto& b : backgrounds)
        if (b) out.push_back(b.Get());
    return out;
}

void Book::Initialize() {
    initialScale_ = transform().localScale();
    transform().SetLocalPosition({0, 0, 40});
    if (bookData.isMainBook) return;

    // The book's own pictures show only inside its frame's mask; what is added below does not.
    for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;

    GameController* gc = GameController::Instance();
    // The first layer gives the mask its shape and the close button its corner.
    Background* first = backgrounds.empty() ? nullptr : backgrounds.front().Get();
    engine::SpriteRenderer* firstRenderer = first ? first->Renderer() : nullptr;
    engine::Rect pictureRect;
    if (firstRenderer && firstRenderer->sprite) {
        engine::Vector2 size = firstRenderer->sprite->WorldSize();
        engine::Vector2 pivot = firstRenderer->sprite->pivot;
        // The pivot is a fraction of the size, so this is the picture's area around its own
        // origin: a 10 by 8 sprite with pivot (0.5, 0.5) gives x -5 and y -4, which puts the right
        // edge at 5 and the top at 4.
        pictureRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    if (gc && gc->nestedOverlayTemplate) {
        engine::GameObject& overlay = engine::Instantiate(*gc->nestedOverlayTemplate, &transform(), false);
        overlay.transform().SetLocalPosition({0, 0, 0.5f});
        if (auto* r = overlay.GetComponent<engine::SpriteRenderer>()) {
            r->drawMode = engine::SpriteDrawMode::Sliced;
            r->size = {50, 50};
        }
    }
    if (gc && gc->nestedFrameTemplate) {
        engine::GameObject& frame = engine::Instantiate(*gc->nestedFrameTemplate, &transform(), false);
        frame.transform().SetLocalPosition({0, 0, -15});
        auto* mask = frame.GetComponent<engine::SpriteMask>();
        // The pictures switched to VisibleInsideMask above need a mask to show in, so a frame
        // template without one gets it here.
        if (!mask) mask = &frame.AddComponent<engine::SpriteMask>();
        // The picture the background shows, or will show once it is set up.
        if (firstRenderer) mask->sprite = firstRenderer->sprite ? firstRenderer->sprite : first->SpriteNone();
    }
    if (gc && gc->nestedCloseButtonTemplate) {
        engine::GameObject& button = engine::Instantiate(*gc->nestedCloseButtonTemplate, &transform(), false);
        closeButton = button.GetComponent<NestedBookCloseButton>();
        float right = 0, top = 0;
        if (auto* r = button.GetComponentInChildren<engine::SpriteRenderer>(true)) {
            // Read before the button is moved: the far edges of these bounds feed the offsets
            // below.
            engine::Rect b = r->bounds();
            right = b.x + b.width;
            top = b.y + b.height;
        }
        // The button goes to the picture's top right corner, shifted by a part of its own reach.
        // With the picture's right edge at 5 and top at 4, and button bounds reaching 2 and 1, it
        // lands at (5.1, 4.23).
        float x = pictureRect.x + pictureRect.width + 0.05f * right;
        float y = pictureRect.y + pictureRect.height + 0.23f * top;
        button.transform().SetLocalPosition({x, y, 0});
    }
    // A second pass over the children, after the additions, so that the overlay, frame and button
    // are on the layer too.
    for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingLayerName = GameController::SortingLayerNestedBook;
}

void Book::SetCloseButtonEnabled(bool value) {
    if (closeButton) closeButton->Interactable(value);
}

engine::PolygonCollider2D* Book::GetCollider() const { return gameObject().GetComponent<engine::PolygonCollider2D>(); }

// A missing slot counts as unfilled, while a page with no stickers, or with build stickers alone,
// is complete at once.
bool Book::IsCompleted() const {
    for (const StickerSet& set : stickerSets) {
        if (set.isBuildSticker) continue;
        if (!set.stickerSlot || !set.stickerSlot->IsFilled()) return false;
    }
    return true;
}

// Null for an index outside the list as well as for a set with no slot, so callers have one case
// to test.
StickerSlot* Book::GetRelatedStickerSlot(int stickerIndex) const {
    if (stickerIndex < 0 || static_cast<std::size_t>(stickerIndex) >= stickerSets.size()) return nullptr;
    return stickerSets[static_cast<std::size_t>(stickerIndex)].stickerSlot.Get();
}

void Book::ReadFields(engine::FieldReader& fields) {
    Item::ReadFields(fields);
    const auto& json = fields.Json();
    if (auto it = json.find("bookData"); it != json.end() && it->is_object()) {
        bookData.borderWidth = it->value("borderWidth", 0.0f);
        bookData.isMainBook = it->value("isMainBook", false);
    }
    if (auto it = json.find("content"); it != json.end() && it->is_object()) {
        content.highSortingOrder = it->value("highSortingOrder", 0);
        if (auto strips = it->find("comicStrips"); strips != it->end() && strips->is_array()) {
            content.comicStrips.assign(strips->size(), {});
            for (std::size_t i = 0; i < strips->size(); ++i) {
                const auto& s = (*strips)[i];
                if (!s.is_object()) continue;
                content.comicStrips[i].section = s.value("section", std::string());
                content.comicStrips[i].unlockAt = s.value("unlockAt", 0);
                if (s.contains("comicStripController"))
                    fields.ReadRefValue(s["comicStripController"], content.comicStrips[i].comicStripController);
            }
        }
    }
    if (auto it = json.find("stickerSets"); it != json.end() && it->is_array()) {
        // Full length at once: the refs inside are filled in place, and each set must keep its
        // index even when an entry before it is skipped.
        stickerSets.assign(it->size(), {});
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& s = (*it)[i];
            if (!s.is_object()) continue;
            StickerSet& set = stickerSets[i];
            if (s.contains("stickerSlot")) fields.ReadRefValue(s["stickerSlot"], set.stickerSlot);
            if (s.contains("collider")) fields.ReadRefValue(s["collider"], set.collider);
            set.white = ReadSprite(s, "white");
            set.outline = ReadSprite(s, "outline");
            set.color = ReadSprite(s, "color");
            set.final = ReadSprite(s, "final");
            if (s.contains("customStickerUI")) fields.ReadRefValue(s["customStickerUI"], set.customStickerUI);
            set.animatorController = s.value("animatorController", std::string());
            if (s.contains("customRig")) fields.ReadRefValue(s["customRig"], set.customRig);
            if (s.contains("stickersToReveal")) ReadRefList(fields, s["stickersToReveal"], set.stickersToReveal);
            if (s.contains("nestedBook")) fields.ReadRefValue(s["nestedBook"], set.nestedBook);
            // When absent, the sticker is one the player places, and IsCompleted waits for its
            // slot.
            set.isBuildSticker = s.value("isBuildSticker", false);
        }
    }
    if (json.contains("nestedForeignStickers")) ReadRefList(fields, json["nestedForeignStickers"], nestedForeignStickers);
    if (json.contains("backgrounds")) ReadRefList(fields, json["backgrounds"], backgrounds);
}

}  // namespace Sticker::Items
