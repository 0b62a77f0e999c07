/*
 * Runs a card bound to one level for its whole life. ReadFields loads the level's metadata,
 * OnCreated hides the optional parts and loads the player's saved data, and the first selection of
 * the card's page runs Initialize, which settles the lock and draws the card. From then on OnFrame
 * polls the download state through CardContent, asks for missing content and switches overlay,
 * panels, button and thumbnail to match. The isShowing flags and isButtonInterractable remember
 * what was last written, so the polling touches a widget only on a change.
 */
#include "menus/BookUI.h"

#include <algorithm>

#include "app/DownloadController.h"
#include "app/LevelMode.h"
#include "app/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/helpers/TweenSequences.h"
#include "menus/BookUICell.h"
#include "menus/CardRules.h"
#include "menus/MenuPage.h"
#include "menus/MenuText.h"

namespace Sticker {

int BookUI::StickerCount() const { return static_cast<int>(data.placedStickers.size()); }
// Reaching the total is enough: with 40 stickers needed, 39 placed is incomplete and 40 is
// complete. Without metadata the card counts as incomplete.
bool BookUI::IsComplete() const { return metadata && StickerCount() >= metadata->stickerCount; }

const LevelMode& BookUI::LevelMode() const { return Sticker::LevelMode::Normal; }
bool BookUI::IsDownloading() const { return Content().IsDownloading(LevelMode(), LevelNumber()); }
bool BookUI::IsCached() const { return Content().IsCached(LevelMode(), LevelNumber()); }

// Both kinds of card read the levels' content, and confirm premium purchases, through the same hooks.
CardContent& BookUI::Content() const {
    // The hooks are shared with BookUICell. Content already placed there is used as it is;
    // otherwise the first card to ask creates it.
    BookUICell::Hooks& hooks = BookUICell::RunHooks();
    if (!hooks.content) hooks.content = std::make_shared<CardContent>();
    return *hooks.content;
}

void BookUI::Show(const engine::Ref<engine::GameObject>& object, bool on) const {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}

void BookUI::SetButtonDirect(bool value) {
    if (engine::Button* button = buttonSelect.Get()) button->SetInteractable(value);
}

void BookUI::SetButtonInteractable(bool value) {
    if (value == isButtonInterractable) return;
    isButtonInterractable = value;
    SetButtonDirect(value);
}

// ---- life

void BookUI::OnCreated() {
    _showSpriteName.clear();
    _pendingSpriteName.clear();
    Show(rectDownload, false);
    Show(panelProgress, false);
    Show(complete, false);
    Show(imageLockOverlay, false);
    // These records must agree with the objects hidden above, because the Show methods further
    // down return early when the record already equals the wanted state.
    isShowingDownladProgress = isShowingLevelProgress = isShowingCompleteLabel = false;
    isButtonInterractable = false;
    SetButtonDirect(false);
    // The listener is registered under this card as its owner, which is what lets OnRemoved take
    // it off again with RemoveAll(this).
    if (MenuPage* page = menuPage.Get()) page->onSelected.AddListener([this] { Initialize(); }, this);
    // Our scenes bind no methods, so every card listens to its own button.
    if (engine::Button* button = buttonSelect.Get()) button->onClick.AddListener([this] { ButtonSelect_OnClick(); }, this);
    // The listeners are already in place here, but without metadata Initialize, OnFrame and the
    // press each return at once, so the card stays inert.
    if (!metadata) {
        engine::Log::Warning("BookUI: the card " + gameObject().name() + " has no level");
        return;
    }
    data = UserData::LoadLevel(LevelMode(), LevelNumber());
}

void BookUI::OnRemoved() {
    if (MenuPage* page = menuPage.Get()) page->onSelected.RemoveAll(this);
    if (engine::Button* button = buttonSelect.Get()) button->onClick.RemoveAll(this);
    StopPreparingDownloadAnimation();
}

void BookUI::StopPreparingDownloadAnimation() { TweenSequences::Clear(sequencePreparingDownload); }

// ---- the lock and the display

void BookUI::Initialize() {
    if (isInitialized || !metadata) return;
    isInitialized = true;
    if (textTitle) textTitle->text = MenuText::Lang(metadata->title);
    // A subclass that decides the lock itself sets useCustomIsLocked before this point; otherwise
    // its IsLocked would be overwritten by the Normal-level rule.
    if (!useCustomIsLocked) IsLocked = CardRules::NormalLevelLocked(LevelMode(), LevelNumber());
    UpdateUI();
}

void BookUI::UpdateUI() {
    if (!metadata) return;
    if (engine::Image* lock = imageLock.Get()) lock->gameObject().SetActive(IsLocked);
    if (IsLocked) {
        SetButtonInteractable(false);
        return;
    }
    const int current = StickerCount();
    const int total = metadata->stickerCount;
    // With 3 of 12 stickers placed the text reads "3/12" and the fill is 0.25. A total of zero
    // gives an empty bar instead of a division by zero.
    if (panelProgressText) panelProgressText->text = std::to_string(current) + "/" + std::to_string(total);
    if (panelProgressFill)
        panelProgressFill->fillAmount = total > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
    RequestThumbnail();
    SetButtonInteractable(!IsDownloading());
}

void BookUI::ForceUnlock() {
    IsLocked = false;
    UpdateUI();
}

void BookUI::RequestThumbnail() {
    const std::string& name = IsComplete() ? metadata->thumbnailColoredName : metadata->thumbnailWhiteName;
    // One request per wanted name stays open until its picture arrives.
    if (name.empty() || name == _showSpriteName || name == _pendingSpriteName) return;
    _pendingSpriteName = name;
    // The reply may come after the card is gone, so the callback holds a Ref and looks the card up
    // again instead of capturing the raw pointer.
    Content().DownloadPicture(LevelMode(), name, [self = engine::Ref<BookUI>(this), name](const engine::SpritePtr& picture) {
        BookUI* card = self.Get();
        if (!card) return;
        // Cleared for a failed reply too, so that the next frame can ask again. The comparison
        // keeps a late reply for an old name from cancelling the record of a newer request.
        if (card->_pendingSpriteName == name) card->_pendingSpriteName.clear();
        if (picture) card->ShowThumbnail(name, picture);
    });
}

void BookUI::ShowThumbnail(const std::string& name, const engine::SpritePtr& sprite) {
    _showSpriteName = name;
    if (engine::Image* image = thumbnail.Get()) {
        image->sprite = sprite;
        image->SetEnabled(sprite != nullptr);
        if (sprite) image->SetNativeSize();
    }
}

// ---- every frame

void BookUI::OnFrame() {
    if (isInitialized && metadata) Refresh();
}

void BookUI::Refresh() {
    const Sticker::LevelMode& mode = LevelMode();
    const int level = LevelNumber();
    if (!IsLocked && !IsDownloading() && !IsCached()) Content().Download(mode, level);
    // Read after the download request above, so a download that begins inside that call is already
    // counted in this frame.
    const bool downloading = IsDownloading(), cached = IsCached();
    const bool ready = cached && !downloading && !IsLocked;
    Show(imageLockOverlay, !ready);
    SetButtonInteractable(ready);
    ShowCompleteLabel(cached && !downloading && IsComplete());
    // A locked card stops here and asks for no thumbnail; overlay, button and complete label have
    // been settled above.
    if (IsLocked) {
        ShowLevelProgress(false);
        ShowDownloadProgress(false);
        return;
    }
    ShowLevelProgress(!hideLevelProgress && cached && !downloading && !IsComplete());
    // Content that is neither cached nor downloading yet also shows the download group, so the
    // wait before a download starts is not left blank.
    if (cached && !downloading) {
        ShowDownloadProgress(false);
    } else {
        ShowDownloadProgress(true);
        CardRules::ShowDownloadFraction(sliderDownloadProgress.Get(), textDownloadPercent.Get(), Content().Progress(mode, level));
    }
    RequestThumbnail();
}

void BookUI::ShowDownloadProgress(bool on) {
    if (on == isShowingDownladProgress) return;
    isShowingDownladProgress = on;
    Show(rectDownload, on);
    if (on) CardRules::StartPreparingLoop(sequencePreparingDownload, textDownloadPreparing.Get());
    else StopPreparingDownloadAnimation();
}

void BookUI::ShowLevelProgress(bool on) {
    if (on == isShowingLevelProgress) return;
    isShowingLevelProgress = on;
    Show(panelProgress, on);
}

void BookUI::ShowCompleteLabel(bool on) {
    if (on == isShowingCompleteLabel) return;
    isShowingCompleteLabel = on;
    Show(complete, on);
}

// ---- the press

void BookUI::ButtonSelect_OnClick() {
    if (metadata) onSelect.Invoke(LevelNumber());
}

void BookUI::ReadFields(engine::FieldReader& fields) {
    std::string path;
    fields.Read("metadata", path);
    if (!path.empty()) {
        // An empty path is accepted silently, while a path that fails to load logs a warning and
        // leaves metadata null.
        metadata = LevelMetadata::Load(path);
        if (!metadata) engine::Log::Warning("BookUI: no level data at \"" + path + "\"");
    }
    fields.Read("hideLevelProgress", hideLevelProgress);
    fields.ReadRef("background", background);
    fields.ReadRef("thumbnail", thumbnail);
    fields.ReadRef("textTitle", textTitle);
    fields.ReadRef("buttonSelect", buttonSelect);
    fields.ReadRef("imageLock", imageLock);
    fields.ReadRef("imageLockOverlay", imageLockOverlay);
    fields.ReadRef("panelProgress", panelProgress);
    fields.ReadRef("panelProgressText", panelProgressText);
    fields.ReadRef("panelProgressFill", panelProgressFill);
    fields.ReadRef("complete", complete);
    fields.ReadRef("rectDownload", rectDownload);
    fields.ReadRef("textDownloadPreparing", textDownloadPreparing);
    fields.ReadRef("textDownloadPercent", textDownloadPercent);
    fields.ReadRef("sliderDownloadProgress", sliderDownloadProgress);
    fields.ReadRef("menuPage", menuPage);
}

}  // namespace Sticker
