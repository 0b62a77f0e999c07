#pragma once
// The card of one level placed in the tabbed menu's pages: a Normal level here, and the base of
// the Collection, Hard, Premium and Vip cards. It shows the title, the thumbnail (uncoloured until
// the level is complete), the lock, the sticker progress, the complete label and the download of
// the level's content; its press leads into the level, the replay dialog or the mode's unlock.
// A card does nothing until its page is selected for the first time.
#include <memory>
#include <string>

#include "app/LevelInfo.h"
#include "app/LevelMetadata.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace Sticker {

class CardContent;
class LevelMode;
class MenuPage;

class BookUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.BookUI";

    // ---- scene data ("metadata" names the level's data asset)
    std::shared_ptr<const LevelMetadata> metadata;
    bool hideLevelProgress = false;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> thumbnail;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Button> buttonSelect;
    engine::Ref<engine::Image> imageLock;
    engine::Ref<engine::GameObject> imageLockOverlay;
    engine::Ref<engine::GameObject> panelProgress;
    engine::Ref<engine::Text> panelProgressText;
    engine::Ref<engine::Image> panelProgressFill;
    engine::Ref<engine::GameObject> complete;
    engine::Ref<engine::GameObject> rectDownload;
    engine::Ref<engine::Text> textDownloadPreparing;
    engine::Ref<engine::Text> textDownloadPercent;
    engine::Ref<engine::Slider> sliderDownloadProgress;
    engine::Ref<MenuPage> menuPage;
    // Raised with the level number when a plain (or unlocked premium) card is pressed.
    engine::UiEvent<int> onSelect;

    // ---- state
    bool IsLocked = false;
    bool IsInitialized() const { return isInitialized; }
    const LevelInfo& Data() const { return data; }
    const std::string& ShownThumbnailName() const { return _showSpriteName; }
    int LevelNumber() const { return metadata ? metadata->levelNumber : 0; }
    int StickerCount() const;
    bool IsComplete() const;

    // ---- the mode's slots
    virtual const Sticker::LevelMode& LevelMode() const;
    virtual bool IsDownloading() const;
    virtual bool IsCached() const;
    virtual void ButtonSelect_OnClick();
    // Runs on every selection of the card's page; the base body only the first time.
    virtual void Initialize();
    virtual void UpdateUI();
    // Writes only when the value differs from the last one written here.
    virtual void SetButtonInteractable(bool value);

    // Clears the lock and refreshes (the menu's Normal-level unlock pass, the unlocker button).
    void ForceUnlock();
    void StopPreparingDownloadAnimation();

    void OnCreated() override;
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

protected:
    // The per-frame refresh of an initialised card; the subclasses run it only while unlocked.
    void Refresh();
    void Show(const engine::Ref<engine::GameObject>& object, bool on) const;
    void SetButtonDirect(bool value);
    CardContent& Content() const;
    // The shown picture: name and sprite at its native size.
    void ShowThumbnail(const std::string& name, const engine::SpritePtr& sprite);

    bool useCustomIsLocked = false;
    bool isInitialized = false;

private:
    void RequestThumbnail();
    void ShowDownloadProgress(bool on);
    void ShowLevelProgress(bool on);
    void ShowCompleteLabel(bool on);

    LevelInfo data;
    std::string _showSpriteName;
    // The picture asked for and not yet answered: one request per wanted name.
    std::string _pendingSpriteName;
    bool isShowingDownladProgress = false;
    bool isShowingLevelProgress = false;
    bool isShowingCompleteLabel = false;
    bool isButtonInterractable = false;
    engine::Sequence sequencePreparingDownload;
};

}  // namespace Sticker
