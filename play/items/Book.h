#pragma once
// One page of a sticker book: the main page or a nested book that opens from one of its stickers.
// The page data names the stickers (in sticker-index order), the picture layers and the comic
// strips; paths in it are relative to the page template's root.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/corvel/Item.h"
#include "play/items/Background.h"
#include "play/items/NestedBookCloseButton.h"
#include "play/items/StickerSlot.h"
#include "play/ui/CustomStickerUI.h"

namespace Sticker::Items {

class Book : public Corvel::Item {
public:
    static constexpr const char* kTypeName = "Sticker.Items.Book";

    struct BookData {
        float borderWidth = 0;
        bool isMainBook = false;
    };
    struct ComicStrip {
        std::string section;
        int unlockAt = 0;
        // The strip's controller object (its behaviour comes with the comic strips).
        engine::Ref<engine::GameObject> comicStripController;
    };
    struct Content {
        std::vector<ComicStrip> comicStrips;
        int highSortingOrder = 0;
    };
    struct StickerSet {
        engine::Ref<StickerSlot> stickerSlot;
        engine::Ref<engine::PolygonCollider2D> collider;
        engine::SpritePtr white, outline, color;
        // The sticker's own tray cell (hidden on the page; the tray copies its look) and animation.
        engine::Ref<UI::CustomStickerUI> customStickerUI;
        std::string animatorController;
        engine::Ref<engine::GameObject> customRig;
        std::vector<engine::Ref<StickerSlot>> stickersToReveal;
        engine::Ref<Book> nestedBook;
        bool isBuildSticker = false;
        engine::SpritePtr final;
    };

    engine::Ref<StickerSlot> triggerSticker;
    engine::Ref<NestedBookCloseButton> closeButton;
    BookData bookData;
    Content content;
    std::vector<StickerSet> stickerSets;
    std::vector<engine::Ref<engine::SpriteRenderer>> nestedForeignStickers;
    std::vector<engine::Ref<Background>> backgrounds;

    std::vector<Background*> Backgrounds() const;
    StickerSlot* StickerTrigger() const { return triggerSticker.Get(); }
    void SetTriggerSticker(StickerSlot* sticker) { triggerSticker = sticker; }
    engine::Vector3 InitialScale() const { return initialScale_; }
    void SetInitialScale(engine::Vector3 s) { initialScale_ = s; }

    // Places the page; a nested book also gets its overlay, frame and close button and moves all
    // its sprites to the nested-book layer.
    void Initialize();
    void SetCloseButtonEnabled(bool value);
    // The page's own outline collider (the camera's boundary).
    engine::PolygonCollider2D* GetCollider() const;
    // Every sticker the player places has a filled slot; build stickers are skipped.
    bool IsCompleted() const;
    StickerSlot* GetRelatedStickerSlot(int stickerIndex) const;

    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Vector3 initialScale_{1, 1, 1};
};

}  // namespace Sticker::Items
