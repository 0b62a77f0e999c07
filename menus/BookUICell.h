#pragma once
// The card of one level in the menu's lists (main, vip, premium, collection and Hard cards): title,
// thumbnail, sticker progress, complete label, download panel, lock image and overlay. It decides
// the lock by its mode's rule, asks for the level's remote content while the level is playable,
// and turns a tap into the replay dialog, a level start, a rewarded advertisement (vip), a key
// purchase (premium) or the collection set popup. The table view reuses a card for other rows;
// every new row resets it completely.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LevelInfo.h"
#include "app/LevelMetadata.h"
#include "app/MetaDataConfig.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "foundation/framework/TableViewCell.h"
#include "menus/ProgressBarUI.h"
#include "menus/TableViewNode.h"

namespace Sticker {

class LevelMode;
class MenuPage;

// What a card reads and asks of the levels' remote content: the download service, when there is one.
class CardContent {
public:
    using PictureCallback = std::function<void(const engine::SpritePtr&)>;
    virtual ~CardContent() = default;
    virtual bool IsDownloading(const LevelMode& mode, int level) const;
    virtual bool IsCached(const LevelMode& mode, int level) const;
    virtual float Progress(const LevelMode& mode, int level) const;
    virtual void Download(const LevelMode& mode, int level);
    virtual void DownloadPicture(const LevelMode& mode, const std::string& name, PictureCallback callback);
    virtual void Delete(const LevelMode& mode, int level);
};

class BookUICell : public TiravoFramework::TableViewCell, public ListPageCard {
public:
    static constexpr const char* kTypeName = "Sticker.BookUICell";

    // What the cards use that lives elsewhere: the premium confirmation, not built yet (skipped,
    // and logged, while not set), and the remote content (the download service unless set).
    struct Hooks {
        // Title, description key, the purchase button's label and its action.
        std::function<void(const std::string& title, const std::string& info, const std::string& buttonLabel,
                           std::function<void()> purchase)>
            premiumConfirmation;
        // Closes that confirmation once its purchase went through.
        std::function<void()> hidePremiumConfirmation;
        std::shared_ptr<CardContent> content;
    };
    // This run's hooks.
    static Hooks& RunHooks();

    // ---- scene data (one entry of background and imageLock per mode index 0..4)
    std::vector<engine::Ref<engine::Image>> background;
    engine::Ref<engine::Image> thumbnail;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Button> buttonSelect;
    std::vector<engine::Ref<engine::Image>> imageLock;
    engine::Ref<engine::GameObject> imageLockOverlay;
    engine::Ref<engine::GameObject> panelProgress;
    engine::Ref<engine::Text> panelProgressText;
    engine::Ref<engine::Image> panelProgressFill;
    engine::Ref<engine::GameObject> rectDownload;
    engine::Ref<engine::Text> textDownloadPreparing;
    engine::Ref<engine::Text> textDownloadPercent;
    engine::Ref<engine::Slider> sliderDownloadProgress;
    engine::Ref<engine::GameObject> complete;
    engine::Ref<engine::GameObject> rectComingSoon;
    engine::Ref<engine::GameObject> rectNotification;
    engine::Ref<ProgressBarUI> progressCollection;
    engine::Ref<ProgressBarUI> progressBar;
    engine::Ref<engine::Text> keyAmountText;
    engine::Ref<engine::Text> textRequirement;
    bool hideLevelProgress = false;
    engine::UiEvent<int> onSelect;

    int _collectionComeSoonIndex = -10;
    int _premiumComeSoonIndex = -10;
    // Rewarded views that open vip level n (entry n - 1); later levels need the last entry.
    std::vector<int> _minRvCountList{3, 3, 5, 5, 5};
    int _downLoadMaxNum = 5;

    // ---- binding
    using TableViewCell::SetData;
    void SetData(const std::any& data, std::int32_t index) override;
    // Resets the card and shows the level; a null mode or metadata leaves it empty and locked.
    void SetData(const LevelMode* mode, std::shared_ptr<const LevelMetadata> metadata);
    void InitInOutSide(MenuPage* page) override;

    virtual void Initialize();
    virtual void UpdateUI();
    // Writes only when the value differs from the last one written here.
    virtual void SetButtonInteractable(bool value);
    virtual void ButtonSelect_OnClick();
    void ForceUnlock();
    // The premium confirmation's purchase: not enough keys opens the key-pack offer.
    void UnlockWithKeys();

    void SetProgression(int current);
    void ShowDownloadProgress();
    void HideDownloadProgress();
    void SetDownloadProgress(float fractionOfOne);

    // ---- state
    bool IsLocked = false;
    const LevelMode* LevelModeData() const { return _levelMode; }
    const std::shared_ptr<const LevelMetadata>& Metadata() const { return _metadata; }
    int RowIndex() const { return _nowIndex; }
    int DownloadRequestsLeft() const { return _nowDownLoadNum; }
    const std::string& ShownThumbnailName() const { return _showSpriteName; }
    int StickerCount() const;
    bool IsComplete() const;
    bool IsDownloading() const;
    bool IsCached() const;
    bool IsInsufficientKeys() const;
    // The rewarded views vip level `level` needs.
    int RequiredVipViews(int level) const;

    void OnCreated() override;
    void OnFrame() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    int LevelNumber() const { return _metadata ? _metadata->levelNumber : 0; }
    bool ModeIs(const LevelMode& mode) const;
    void Show(const engine::Ref<engine::GameObject>& object, bool on) const;
    void SetButtonDirect(bool value);
    void LockRule();
    void UpdateThumbnail();
    void ShowSprite(const engine::SpritePtr& sprite);
    void ShowSprite(const engine::SpritePtr& sprite, const std::string& name);
    void ShowVipProgress(int count);
    CardContent& Content() const;
    engine::Routine DeleteCompletedContent();
    engine::Routine UpdateNextFrame();

    std::shared_ptr<const LevelMetadata> _metadata;
    const LevelMode* _levelMode = nullptr;
    LevelInfo data;
    bool useCustomIsLocked = false;
    bool isInitialized = false;
    bool _isLocalComplete = false;
    bool _isActiveDown = false;
    bool _isDownLoading = false;
    int _nowDownLoadNum = 5;
    int _modeIndex = 0;
    int _nowIndex = -1;
    bool _isComingSoonForCollection = false;
    bool _isComingSoonForPremium = false;
    std::string _showSpriteName;
    engine::Ref<MenuPage> _menuPage;
    bool _isShowingDownload = false;
    bool _isShowingProgress = false;
    bool _isShowingComplete = false;
    bool isButtonInterractable = false;
    engine::Sequence sequencePreparingDownload;
};

}  // namespace Sticker
