#pragma once
// One comic strip of a page: a section of the main page whose stickers belong together. It starts
// covered and locked with a "placed/unlockAt" label and bar over it, unlocks once the whole level
// has placed `unlockAt` stickers, and colours its own picture in when its last sticker is placed.
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/items/Book.h"

namespace Sticker {

class RevealController;

class ComicStripController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.ComicStripController";
    static constexpr float kFramingSeconds = 1, kRevealSeconds = 1;
    static constexpr float kFinishedCameraSeconds = 2;

    // Written by the level's set-up.
    Items::Book::ComicStrip comicStrip;
    std::map<int, engine::Ref<Items::StickerSlot>> stickerSlotsDict;
    bool isFirstSetup = true;
    bool isUnlocked = false;
    bool isLastComicStrip = false;
    int placedStickersCount = 0;

    // Template values.
    engine::Ref<engine::Canvas> worldCanvas;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::Slider> progressBar;
    std::vector<engine::Ref<Items::Background>> stripLockedBackgrounds;
    // The first is the strip's base picture.
    std::vector<engine::Ref<Items::Background>> stripCompleteBackgrounds;
    engine::Ref<RevealController> revealController;
    engine::Ref<engine::GameObject> particleTransition;
    engine::Ref<engine::SpriteRenderer> spriteBorderBlack;

    void AddStickerSlot(Items::StickerSlot& stickerSlot);
    void UpdateComicStripForFirstTime();
    // Restored progress: a strip whose slots are all filled (or any strip of a finished level)
    // is coloured at once.
    void SetupComplete();
    // The locked covers, then the complete pictures but the base.
    std::vector<Items::Background*> GetBackgrounds() const;
    void ComicStripController_UpdateComicStrip(int stickerIndex);
    void HandleStickerPlacedInsideComicStrip(int stickerIndex);
    void HandleUnlockComicStrip();
    void CompleteComicStrip();
    void InstantCompleteComicStrip();
    void InitializeBackgrounds();
    void GenerateBlackBorder();
    void UpdateText(int placed);
    void UpdateProgressBar(int placed);
    void Show();
    void Hide();
    void SetupComicStrip(const Items::Book::ComicStrip& strip) { comicStrip = strip; }
    void SetThisAsLastComicStrip() { isLastComicStrip = true; }
    // The frame GenerateBlackBorder made, or null.
    engine::SpriteRenderer* BlackBorder() const { return border_.Get(); }

    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine CompleteRoutine();
    void SetBackgroundsActive(const std::vector<engine::Ref<Items::Background>>& list, bool active);
    engine::Ref<engine::SpriteRenderer> border_;
};

}  // namespace Sticker
