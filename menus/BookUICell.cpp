/*
 * Drives a list card that is bound again and again to different rows and can show a level of
 * several modes. SetData wipes what the former row left, binds mode and metadata and calls
 * Initialize, which settles the lock through LockRule and draws through UpdateUI. OnFrame then
 * polls the download state, spends a limited number of download requests and sets button, overlay,
 * panels and thumbnail. A tap branches on the same mode pointer that LockRule uses. CardContent,
 * kept in the shared hooks, passes the content requests on to the DownloadController.
 */
#include "menus/BookUICell.h"

#include <algorithm>
#include <filesystem>

#include "app/AppController.h"
#include "app/DataUpLoading.h"
#include "app/DownloadController.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "app/energy/EnergyTime.h"
#include "app/meta/HardModeController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"
#include "menus/CardRules.h"
#include "menus/CollectionSetUIController.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MenuText.h"
#include "menus/MainMenuUIControllerForTableView.h"
#include "menus/MainCardController.h"
#include "menus/MenuPage.h"

namespace Sticker {

namespace {

using MenuText::Format1;
using MenuText::Lang;

// Gives the position of the mode's entry in the background and imageLock lists, so those scene
// lists must follow this order. Modes are compared by address; anything unmatched takes slot 0,
// the Normal one.
int ModeIndexOf(const LevelMode* mode) {
    if (!mode) return 0;
    if (mode == &LevelMode::Vip) return 1;
    if (mode == &LevelMode::Premium) return 2;
    if (mode == &LevelMode::Collection) return 3;
    if (mode == &LevelMode::Hard) return 4;
    return 0;
}

// A built-in card picture, looked up without a log line when the level has none.
engine::SpritePtr BuiltInCardSprite(const std::string& name) {
    // A name that fails IsSafeName is turned away before it becomes part of a file path.
    if (name.empty() || !engine::Resources::IsSafeName(name)) return nullptr;
    std::error_code ec;
    // The overload taking an error code reports a failed file query as false instead of throwing,
    // so such a failure ends like a missing picture.
    if (!std::filesystem::exists(engine::Resources::FilePath("cardUIs/" + name + ".png"), ec)) return nullptr;
    return engine::Sprite::Load("cardUIs/" + name);
}

}  // namespace

bool CardContent::IsDownloading(const LevelMode& mode, int level) const {
    DownloadController* downloads = DownloadController::Instance();
    return downloads && downloads->IsDownloading(mode, level);
}
bool CardContent::IsCached(const LevelMode& mode, int level) const {
    DownloadController* downloads = DownloadController::Instance();
    return downloads && downloads->HasBeenCached(mode, level);
}
float CardContent::Progress(const LevelMode& mode, int level) const {
    DownloadController* downloads = DownloadController::Instance();
    return downloads ? downloads->GetDownloadProgress(mode, level) : 0.0f;
}
void CardContent::Download(const LevelMode& mode, int level) {
    if (DownloadController* downloads = DownloadController::Instance()) downloads->AutomicDownload(mode, level);
}
// Without a DownloadController the callback is dropped without being called, so callers must not
// count on an answer.
void CardContent::DownloadPicture(const LevelMode& mode, const std::string& name, PictureCallback callback) {
    if (DownloadController* downloads = DownloadController::Instance()) downloads->AutomicDownloadForPicture(mode, name, std::move(callback));
}
void CardContent::Delete(const LevelMode& mode, int level) {
    if (DownloadController* downloads = DownloadController::Instance()) downloads->DeleteCache(mode, level);
}

BookUICell::Hooks& BookUICell::RunHooks() { return engine::Engine::Current().RunLocal<Hooks>(); }

CardContent& BookUICell::Content() const {
    Hooks& hooks = RunHooks();
    if (!hooks.content) hooks.content = std::make_shared<CardContent>();
    return *hooks.content;
}

bool BookUICell::ModeIs(const LevelMode& mode) const { return _levelMode == &mode; }

void BookUICell::Show(const engine::Ref<engine::GameObject>& object, bool on) const {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}

int BookUICell::StickerCount() const { return static_cast<int>(data.placedStickers.size()); }
bool BookUICell::IsComplete() const { return _metadata && StickerCount() >= _metadata->stickerCount; }
bool BookUICell::IsDownloading() const { return _levelMode && Content().IsDownloading(*_levelMode, LevelNumber()); }
bool BookUICell::IsCached() const { return _levelMode && Content().IsCached(*_levelMode, LevelNumber()); }
bool BookUICell::IsInsufficientKeys() const { return _metadata && UserData::Keys() < _metadata->keyUnlockPrice; }

// Level numbers start at 1 and levels past the list use its last entry: with {1, 2, 3}, level 2
// needs 2 views and level 7 needs 3. An empty list needs 0, which leaves no Vip level locked.
int BookUICell::RequiredVipViews(int level) const {
    if (_minRvCountList.empty()) return 0;
    const auto last = static_cast<int>(_minRvCountList.size()) - 1;
    return _minRvCountList[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
}

// ---- binding

void BookUICell::SetData(const std::any& row, std::int32_t index) {
    TableViewCell::SetData(row, index);
    _nowIndex = index;
    // The pointer form of any_cast gives null for a row of another type instead of throwing. Such
    // a row reaches the other SetData with nulls and becomes an empty slot.
    const MetaData* metaData = std::any_cast<MetaData>(&row);
    const LevelMode* mode = metaData ? LevelMode::FindById(metaData->Mode()) : nullptr;
    SetData(mode, metaData ? metaData->Metadata() : nullptr);
}

void BookUICell::SetData(const LevelMode* mode, std::shared_ptr<const LevelMetadata> metadata) {
    _isDownLoading = false;
    useCustomIsLocked = false;
    isInitialized = false;
    _isComingSoonForCollection = false;
    _isComingSoonForPremium = false;
    _isLocalComplete = false;
    // Each binding starts with a full allowance of download requests; OnFrame counts it down.
    _nowDownLoadNum = _downLoadMaxNum;
    _modeIndex = 0;
    _showSpriteName.clear();

    // The parts are hidden directly, not through the guarded methods, because the _isShowing flags
    // still describe the former row at this point.
    Show(rectDownload, false);
    Show(panelProgress, false);
    Show(complete, false);
    Show(imageLockOverlay, false);
    Show(rectNotification, false);
    Show(rectComingSoon, false);
    if (ProgressBarUI* bar = progressCollection.Get()) bar->gameObject().SetActive(false);
    if (ProgressBarUI* bar = progressBar.Get()) bar->gameObject().SetActive(false);
    SetButtonDirect(false);
    ShowSprite(nullptr);
    TweenSequences::Clear(sequencePreparingDownload);
    _isShowingDownload = _isShowingProgress = _isShowingComplete = false;
    // Both the button and its record are now false. SetButtonInteractable relies on this starting
    // point to tell whether a write is needed.
    isButtonInterractable = false;
    // The whole of both lists is switched off, since the former row may have used another mode's
    // entry; UpdateUI turns on only the entry of the new mode.
    for (auto& image : background)
        if (image) image->gameObject().SetActive(false);
    for (auto& image : imageLock)
        if (image) image->gameObject().SetActive(false);

    _levelMode = mode;
    _metadata = std::move(metadata);
    data = {};
    if (!_levelMode || !_metadata) {
        // A list row naming no level: the card stays an empty, locked slot.
        _levelMode = nullptr;
        // Both are cleared even if only one was missing. This gives the rule that a card with
        // metadata also has a mode, on which Initialize, UpdateUI and OnFrame rely when they test
        // _metadata alone.
        _metadata = nullptr;
        IsLocked = true;
        if (textTitle) textTitle->text.clear();
        engine::Log::Warning("BookUICell: row " + std::to_string(_nowIndex) + " has no level to show");
        return;
    }
    const int level = LevelNumber();
    data = UserData::LoadLevel(*_levelMode, level);
    if (level > 0) _isLocalComplete = UserData::IsLevelCompleted(*_levelMode, level);
    _modeIndex = ModeIndexOf(_levelMode);

    if (ModeIs(LevelMode::Collection)) {
        // The index from the scene is compared with the level number, not with the row in the
        // list.
        _isComingSoonForCollection = level == _collectionComeSoonIndex;
        Show(rectComingSoon, _isComingSoonForCollection);
        SetButtonDirect(true);
        if (_isComingSoonForCollection) Show(imageLockOverlay, true);
    } else if (ModeIs(LevelMode::Vip)) {
        // Set before Initialize runs, because LockRule does not set it for Vip or Hard and the
        // Normal-level rule would otherwise replace their lock.
        useCustomIsLocked = true;
    } else if (ModeIs(LevelMode::Premium)) {
        _isComingSoonForPremium = level == _premiumComeSoonIndex;
        if (_isComingSoonForPremium && keyAmountText) keyAmountText->text = Lang("ComingSoon");
        // This bypasses the record, which stays false. For a locked card UpdateUI then asks for
        // false, finds no change and writes nothing, so the card can still be pressed to buy the
        // level. The Collection branch works the same way.
        SetButtonDirect(true);
        if (_isComingSoonForPremium) Show(imageLockOverlay, true);
    } else if (ModeIs(LevelMode::Hard)) {
        useCustomIsLocked = true;
    }
    Initialize();
}

void BookUICell::InitInOutSide(MenuPage* page) {
    // The old page is released first, or selecting it would go on running Initialize on this card.
    // A null page therefore just detaches the card.
    if (MenuPage* old = _menuPage.Get()) old->onSelected.RemoveAll(this);
    _menuPage = engine::Ref<MenuPage>(page);
    if (page) page->onSelected.AddListener([this] { Initialize(); }, this);
}

// ---- the lock and the display

void BookUICell::ShowVipProgress(int count) {
    if (ProgressBarUI* bar = progressBar.Get()) {
        bar->gameObject().SetActive(IsLocked);
        // The maximum is kept at 1 or more, so an empty view list does not give the bar a zero
        // range.
        if (IsLocked) bar->SetProgress(static_cast<float>(count), static_cast<float>(std::max(1, RequiredVipViews(LevelNumber()))));
    }
}

void BookUICell::LockRule() {
    const int level = LevelNumber();
    if (ModeIs(LevelMode::Collection)) {
        bool noticeNow = false;
        const bool completed = CardRules::CollectionComplete(level, _isComingSoonForCollection, noticeNow);
        if (noticeNow) Show(rectNotification, true);
        useCustomIsLocked = true;
        IsLocked = !completed;
        // The progress routine is started only on an active object. Its condition turns false once
        // the card is gone, emptied or unlocked.
        if (gameObject().activeInHierarchy())
            StartRoutine(CardRules::CollectionProgress(progressCollection, level, [self = engine::Ref<BookUICell>(this)] {
                return self && self->_metadata && self->IsLocked;
            }));
    } else if (ModeIs(LevelMode::Vip)) {
        const int count = UserData::GetVipWatchRvCount(level);
        // A level with at least one placed sticker stays open whatever the count. With 3 views
        // required, 2 views and no sticker is locked; 2 views and one sticker is open.
        IsLocked = StickerCount() == 0 && count < RequiredVipViews(level);
        ShowVipProgress(count);
        Show(imageLockOverlay, IsLocked);
    } else if (ModeIs(LevelMode::Premium)) {
        useCustomIsLocked = true;
        IsLocked = !UserData::IsPremiumLevelUnlocked(level);
        Show(imageLockOverlay, IsLocked);
    } else if (ModeIs(LevelMode::Hard)) {
        const CardRules::HardLock lock = CardRules::HardLevelLock(level, "BookUICell");
        if (textRequirement) textRequirement->text = lock.requirement;
        IsLocked = lock.locked;
        if (textRequirement) textRequirement->gameObject().SetActive(IsLocked);
        Show(imageLockOverlay, IsLocked);
    }
}

void BookUICell::Initialize() {
    if (!_metadata) return;
    // Placed before the isInitialized test so that each later page selection reads the lock state
    // again, while title and full redraw happen only once per binding.
    LockRule();
    if (isInitialized) return;
    isInitialized = true;
    if (textTitle) textTitle->text = Lang(_metadata->title);
    if (!useCustomIsLocked) IsLocked = CardRules::NormalLevelLocked(*_levelMode, LevelNumber());
    UpdateUI();
    // UpdateUI has just turned the button off for a locked or downloading card. A locked Vip card
    // must stay pressable, because its tap offers the rewarded ad, and OnFrame returns early for
    // it and leaves this write alone.
    if (ModeIs(LevelMode::Collection)) SetButtonInteractable(!_isComingSoonForCollection && !IsLocked && !IsDownloading());
    else if (ModeIs(LevelMode::Vip)) SetButtonDirect(true);
}

void BookUICell::UpdateUI() {
    if (!_metadata) return;
    const auto index = static_cast<std::size_t>(_modeIndex);
    // The lists come from the scene and may be shorter than the number of modes, so the index is
    // checked before each use.
    if (index < imageLock.size() && imageLock[index]) imageLock[index]->gameObject().SetActive(IsLocked);
    if (index < background.size() && background[index]) background[index]->gameObject().SetActive(true);
    if (IsLocked) {
        // Forgetting the name makes UpdateThumbnail fetch the picture again once the card is
        // unlocked.
        _showSpriteName.clear();
        ShowSprite(nullptr);
    } else {
        SetProgression(StickerCount());
        UpdateThumbnail();
    }
    SetButtonInteractable(!IsLocked && !IsDownloading());
    if (ModeIs(LevelMode::Collection)) {
        // A coming-soon card shows the lock picture even if its lock state is false, and the
        // return leaves its collection bar as SetData hid it.
        if (_isComingSoonForCollection) {
            if (index < imageLock.size() && imageLock[index]) imageLock[index]->gameObject().SetActive(true);
            return;
        }
        SetButtonInteractable(!IsLocked && !IsDownloading());
        if (ProgressBarUI* bar = progressCollection.Get()) bar->gameObject().SetActive(IsLocked);
    } else if (ModeIs(LevelMode::Premium) && !_isComingSoonForPremium) {
        if (keyAmountText) keyAmountText->text = Format1("{0} <sprite=0/>", std::to_string(_metadata->keyUnlockPrice));
    }
}

void BookUICell::ForceUnlock() {
    IsLocked = false;
    UpdateUI();
}

void BookUICell::SetButtonDirect(bool value) {
    if (engine::Button* button = buttonSelect.Get()) button->SetInteractable(value);
}

void BookUICell::SetButtonInteractable(bool value) {
    // Compares with the last value written here, not with the button itself, so a SetButtonDirect
    // call in between goes unnoticed.
    if (value == isButtonInterractable) return;
    isButtonInterractable = value;
    SetButtonDirect(value);
}

void BookUICell::SetProgression(int current) {
    if (!_metadata) return;
    const int total = _metadata->stickerCount;
    if (panelProgressText) panelProgressText->text = std::to_string(current) + "/" + std::to_string(total);
    // With 5 of 20 stickers the fill is 0.25. A zero total gives an empty bar, and more stickers
    // than needed stop at a full one.
    if (panelProgressFill) panelProgressFill->fillAmount = total > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
}

// ---- every frame

void BookUICell::OnFrame() {
    if (!isInitialized || !_metadata) return;
    const bool collection = ModeIs(LevelMode::Collection);
    // Locked cards of these four modes end here and keep what LockRule and UpdateUI drew. The
    // IsLocked branches below therefore concern only the remaining, Normal cards.
    if ((collection && (_isComingSoonForCollection || IsLocked)) ||
        ((ModeIs(LevelMode::Vip) || ModeIs(LevelMode::Premium) || ModeIs(LevelMode::Hard)) && IsLocked))
        return;
    // Hard and Collection cards do not wait for content: no download is requested for them here,
    // the overlay stays off and the button on.
    _isActiveDown = ModeIs(LevelMode::Hard) || collection;
    const int level = LevelNumber();
    if (level > 0) _isLocalComplete = UserData::IsLevelCompleted(*_levelMode, level);

    if (!IsLocked && !_isDownLoading) {
        // Once set, _isDownLoading means that asking has ended, not that a download is running.
        // With an allowance of 3 and nothing cached or complete, three frames send a request and
        // the fourth sets the flag.
        if (_nowDownLoadNum <= 0 || IsComplete() || IsCached() || _isLocalComplete || _isActiveDown) {
            _isDownLoading = true;
        } else {
            --_nowDownLoadNum;
            Content().Download(*_levelMode, level);
        }
    }
    // Complete, downloading and cached are read once, so that the decisions below all rest on the
    // same state.
    const bool a = IsComplete(), b = IsDownloading(), c = IsCached();
    bool buttonState = false;
    if (IsLocked) {
        Show(imageLockOverlay, true);
    } else {
        // For an unlocked card the overlay and buttonState are exact opposites. Downloading shows
        // the overlay; cached or complete content removes it; an incomplete level with neither
        // keeps it and cannot be pressed. Change both expressions together.
        Show(imageLockOverlay, (b || c || _isActiveDown) ? (b && !_isActiveDown) : !a);
        buttonState = _isActiveDown || (!b && (a || c));
    }
    SetButtonInteractable(buttonState);
    // A thumbnail's direct write leaves the record behind; the frame's state still holds.
    if (engine::Button* button = buttonSelect.Get(); button && button->interactable() != buttonState) SetButtonDirect(buttonState);
    Show(complete, a && !b);
    _isShowingComplete = a && !b;
    _isShowingProgress = !hideLevelProgress && !IsLocked && !a && ((c && !b) || _isActiveDown);
    Show(panelProgress, _isShowingProgress);
    if (IsLocked) {
        HideDownloadProgress();
        return;
    }
    if (b) {
        ShowDownloadProgress();
        SetDownloadProgress(Content().Progress(*_levelMode, level));
    } else {
        HideDownloadProgress();
    }
    UpdateThumbnail();
}

void BookUICell::UpdateThumbnail() {
    const std::string& name = IsComplete() ? _metadata->thumbnailColoredName : _metadata->thumbnailWhiteName;
    // Called every frame by an unlocked card, so this is the usual way out. Callers must have
    // checked _metadata, which is read above without a test.
    if (name == _showSpriteName) return;
    SetButtonDirect(false);
    const int level = LevelNumber();
    // The sources are tried in order: the built-in file, then MainCardController, then a download,
    // whose picture is handed to MainCardController as well.
    engine::SpritePtr sprite = BuiltInCardSprite(name);
    if (!sprite && !name.empty()) sprite = MainCardController::GetInstance().GetCardSpriteByModeAndLevelNumber(*_levelMode, level, name);
    if (sprite) {
        ShowSprite(sprite, name);
        return;
    }
    if (name.empty()) return;
    // Row, mode, level and name are copied because the card may be bound to something else before
    // the reply; the picture is then stored under the level it was requested for.
    const int row = _nowIndex;
    const LevelMode* mode = _levelMode;
    engine::Ref<BookUICell> self(this);
    Content().DownloadPicture(*mode, name, [self, row, mode, level, name](const engine::SpritePtr& picture) {
        BookUICell* cell = self.Get();
        // A card rebound to another row meanwhile drops the late picture.
        if (!cell || cell->_nowIndex != row || !picture) return;
        MainCardController::GetInstance().SetCardSpriteInModeAndLevelNumber(*mode, level, name, picture);
        cell->ShowSprite(picture, name);
    });
}

void BookUICell::ShowSprite(const engine::SpritePtr& sprite) {
    // Without a picture the thumbnail draws nothing, not a plain box.
    if (engine::Image* image = thumbnail.Get()) {
        image->sprite = sprite;
        image->SetEnabled(sprite != nullptr);
        if (sprite) image->SetNativeSize();
    }
}

void BookUICell::ShowSprite(const engine::SpritePtr& sprite, const std::string& name) {
    // Recording the name is what ends the requests: UpdateThumbnail returns early until the wanted
    // name changes, for example when the level becomes complete.
    _showSpriteName = name;
    ShowSprite(sprite);
    SetButtonDirect(true);
    StartRoutine(DeleteCompletedContent());
}

engine::Routine BookUICell::DeleteCompletedContent() {
    co_await engine::WaitForSeconds(1);
    // The card may have been emptied or bound to another level during the wait, so everything is
    // read again and the check applies to the level shown now.
    if (!_metadata || !_levelMode) co_return;
    // Content of a completed level is dropped from the cache. OnFrame does not request it again,
    // since a completed level ends the asking there.
    if ((IsComplete() || _isLocalComplete) && IsCached()) Content().Delete(*_levelMode, LevelNumber());
}

// ---- the download panel

void BookUICell::ShowDownloadProgress() {
    if (_isShowingDownload) return;
    _isShowingDownload = true;
    Show(rectDownload, true);
    CardRules::StartPreparingLoop(sequencePreparingDownload, textDownloadPreparing.Get());
}

void BookUICell::HideDownloadProgress() {
    if (!_isShowingDownload) return;
    _isShowingDownload = false;
    Show(rectDownload, false);
    TweenSequences::Clear(sequencePreparingDownload);
}

void BookUICell::SetDownloadProgress(float f) {
    CardRules::ShowDownloadFraction(sliderDownloadProgress.Get(), textDownloadPercent.Get(), f);
}

// ---- routines

engine::Routine BookUICell::UpdateNextFrame() {
    co_await engine::NextFrame();
    // UpdateUI returns by itself if the card was emptied during the wait.
    UpdateUI();
}

// ---- the tap

void BookUICell::ButtonSelect_OnClick() {
    if (!_metadata || !_levelMode) return;
    const int level = LevelNumber();
    Hooks& dialogs = RunHooks();
    auto replay = [&](const LevelMode& mode) { CardRules::OpenReplay(mode, level, "BookUICell"); };
    MainMenuUIControllerForTableView* menu = MainMenuUIControllerForTableView::Instance();
    if (ModeIs(LevelMode::Collection)) {
        if (_isComingSoonForCollection) return;
        if (CollectionSetUIController* popup = CollectionSetUIController::Instance()) popup->Show(*_metadata);
        else engine::Log::Warning("BookUICell: no collection set popup in this scene");
        Show(rectNotification, false);
    } else if (ModeIs(LevelMode::Vip)) {
        if (IsLocked) {
            AppController* app = AppController::Instance();
            if (!app) return;
            engine::Ref<BookUICell> self(this);
            app->ShowRewardedAd("vip", [self, level] {
                // The view is counted by level number before the card is looked up, so it is
                // recorded even when the card no longer exists.
                UserData::IncreaseVipWatchRvCount(level);
                if (BookUICell* cell = self.Get()) {
                    const int count = UserData::GetVipWatchRvCount(level);
                    cell->IsLocked = count < cell->RequiredVipViews(level);
                    cell->UpdateUI();
                    // Runs after the lock is updated because it shows the bar only while locked:
                    // with 3 views needed, the third one unlocks the level and hides the bar.
                    cell->ShowVipProgress(count);
                }
                return UserData::GetAccumulatedRewards("vip");
            });
        } else if (UserData::IsLevelCompleted(*_levelMode, level)) {
            // A completed level opens the replay first, so the energy check below is reached only
            // for a level still to be finished.
            replay(*_levelMode);
        } else if (EnergyTime::CheckEnergyCost()) {
            NormalModePageMenuUI::SetLastOpenedLevelModeId("vip");
            if (menu) menu->Play(LevelMode::Vip, level);
        }
    } else if (ModeIs(LevelMode::Premium)) {
        if (_isComingSoonForPremium) {
            Show(imageLockOverlay, true);
        } else if (IsLocked) {
            const std::string label = Format1("{0} <size=93%><sprite=0/>", std::to_string(_metadata->keyUnlockPrice));
            engine::Ref<BookUICell> self(this);
            if (dialogs.premiumConfirmation)
                dialogs.premiumConfirmation(Lang(_metadata->title), "PremiumConfirmationInfo", label, [self] {
                    // The purchase runs only from the dialog's callback, and only if the card
                    // still exists by then.
                    if (BookUICell* cell = self.Get()) cell->UnlockWithKeys();
                });
            else engine::Log::Warning("BookUICell: no premium confirmation in this scene");
        } else if (UserData::IsLevelCompleted(*_levelMode, level)) {
            replay(*_levelMode);
        } else if (EnergyTime::CheckEnergyCost()) {
            if (menu) menu->PlayPremium(level);
            onSelect.Invoke(level);
        }
    } else if (ModeIs(LevelMode::Hard)) {
        if (UserData::IsLevelCompleted(*_levelMode, level)) replay(*_levelMode);
        else if (EnergyTime::CheckEnergyCost())
            if (HardModeController* hard = HardModeController::Instance()) hard->Play(level);
    } else {
        // Any mode without a branch above is played as Normal.
        if (UserData::IsLevelCompleted(LevelMode::Normal, level)) replay(LevelMode::Normal);
        else if (EnergyTime::CheckEnergyCost() && menu) menu->Play(level);
    }
}

void BookUICell::UnlockWithKeys() {
    if (!_metadata) return;
    const int level = LevelNumber();
    // Keys are counted at the moment of confirming. If they fall short, nothing is unlocked or
    // spent and the key pack offer opens instead, without hiding the confirmation from here.
    if (IsInsufficientKeys()) {
        // A price of 50 with 20 keys asks for 30. The difference is taken in 64 bits and capped at
        // 1,000,000,000, which fits an int.
        const auto missing = static_cast<std::int64_t>(_metadata->keyUnlockPrice) - UserData::Keys();
        if (KeypacksOfferPopupUI* offer = KeypacksOfferPopupUI::Instance()) offer->Show(static_cast<int>(std::min<std::int64_t>(missing, 1'000'000'000)));
        return;
    }
    if (auto& hide = RunHooks().hidePremiumConfirmation) hide();
    UserData::UnlockPremiumLevel(level);
    DataUpLoading& context = DataUpLoading::GetInstance();
    // The event is set just around ConsumeKeys and cleared right after, so later spending does not
    // run under it.
    context.SetEvent(DataUpLoading::ConsumeOutputSource::home_panel, DataUpLoading::ConsumeOutputAction::key_get,
                     DataUpLoading::ConsumeOutputEventType::cost);
    UserData::ConsumeKeys(_metadata->keyUnlockPrice, false, true);
    context.ClearEvent();
    // The lock is read back from UserData instead of being assumed open; the redraw follows one
    // frame later.
    IsLocked = !UserData::IsPremiumLevelUnlocked(level);
    StartRoutine(UpdateNextFrame());
}

// ---- life

void BookUICell::OnCreated() {
    // Registered once for the component, not per row: the handler reads the mode and metadata
    // bound at the time of the tap.
    if (engine::Button* button = buttonSelect.Get()) button->onClick.AddListener([this] { ButtonSelect_OnClick(); }, this);
}

void BookUICell::OnRemoved() {
    if (MenuPage* page = _menuPage.Get()) page->onSelected.RemoveAll(this);
    if (engine::Button* button = buttonSelect.Get()) button->onClick.RemoveAll(this);
    TweenSequences::Clear(sequencePreparingDownload);
}

void BookUICell::ReadFields(engine::FieldReader& fields) {
    fields.ReadRefs("background", background);
    fields.ReadRef("thumbnail", thumbnail);
    fields.ReadRef("textTitle", textTitle);
    fields.ReadRef("buttonSelect", buttonSelect);
    fields.ReadRefs("imageLock", imageLock);
    fields.ReadRef("imageLockOverlay", imageLockOverlay);
    fields.ReadRef("panelProgress", panelProgress);
    fields.ReadRef("panelProgressText", panelProgressText);
    fields.ReadRef("panelProgressFill", panelProgressFill);
    fields.ReadRef("rectDownload", rectDownload);
    fields.ReadRef("textDownloadPreparing", textDownloadPreparing);
    fields.ReadRef("textDownloadPercent", textDownloadPercent);
    fields.ReadRef("sliderDownloadProgress", sliderDownloadProgress);
    fields.ReadRef("complete", complete);
    fields.ReadRef("rectComingSoon", rectComingSoon);
    fields.ReadRef("rectNotification", rectNotification);
    fields.ReadRef("progressCollection", progressCollection);
    fields.ReadRef("progressBar", progressBar);
    fields.ReadRef("keyAmountText", keyAmountText);
    fields.ReadRef("textRequirement", textRequirement);
    fields.Read("hideLevelProgress", hideLevelProgress);
    fields.Read("_collectionComeSoonIndex", _collectionComeSoonIndex);
    fields.Read("_premiumComeSoonIndex", _premiumComeSoonIndex);
    fields.Read("_minRvCountList", _minRvCountList);
    // Copied into the running allowance only by SetData, so a card uses the value from its next
    // binding on.
    fields.Read("_downLoadMaxNum", _downLoadMaxNum);
}

}  // namespace Sticker
