/*
 * Opens a dialog for one level and carries out the choice made there. Show stores the mode and
 * level, which the button handlers use later, then looks for the coloured thumbnail in the
 * built-in resources, the card cache and finally a download. A download answers through
 * OnThumbnailDownloaded, which caches the picture and checks that the dialog still shows the same
 * level. Replay and both previews need a MenuLevelEntry; without one they log an error and leave
 * the level untouched.
 */
#include "menus/ReplayUIController.h"

#include <string>

#include "app/AppController.h"
#include "app/DownloadController.h"
#include "app/GeneralManager.h"
#include "app/UserData.h"
#include "app/energy/EnergyTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/LanguageManager.h"
#include "menus/MainCardController.h"
#include "menus/MenuLevelEntry.h"

namespace Sticker {

namespace {
MenuLevelEntry* Entry(const char* action) {
    MenuLevelEntry* entry = MenuLevelEntry::Current();
    if (!entry) engine::Log::Error(std::string("ReplayUIController.") + action + ": no main menu to enter the level");
    return entry;
}
}  // namespace

void ReplayUIController::RegisterTypes() { engine::TypeRegistry::Register<ReplayUIController>(kTypeName); }

void ReplayUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("canvas", canvas);
    fields.ReadRef("window", window);
    fields.ReadRef("buttonDownload", buttonDownload);
    fields.ReadRef("textLevel", textLevel);
    fields.ReadRef("iconThumbnail", iconThumbnail);
    fields.ReadRef("buttonReplay", buttonReplay);
    fields.ReadRef("buttonPreview", buttonPreview);
    fields.ReadRef("buttonDownloadClick", buttonDownloadClick);
    fields.ReadRef("buttonClose", buttonClose);
}

void ReplayUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // Only the registered instance binds the buttons; a duplicate stops here.
    if (Instance() != this) return;
    auto bind = [this](const engine::Ref<engine::Button>& button, void (ReplayUIController::*handler)()) {
        // The member pointer lets one lambda serve all four buttons; unset references are skipped.
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(buttonReplay, &ReplayUIController::ButtonReplay_OnClick);
    bind(buttonPreview, &ReplayUIController::ButtonPreview_OnClick);
    bind(buttonDownloadClick, &ReplayUIController::ButtonDownload_OnClick);
    bind(buttonClose, &ReplayUIController::ButtonClose_OnClick);
}

bool ReplayUIController::IsOpen() const { return canvas && canvas->gameObject().activeSelf(); }

void ReplayUIController::Show(const LevelMode& levelMode, int level) {
    const GeneralManager* general = GeneralManager::Instance();
    // Without a GeneralManager the download button is shown.
    if (engine::GameObject* download = buttonDownload.Get()) download->SetActive(!general || general->ShowDownLoadPic());
    // Only the address is kept, so the mode object must outlive the dialog and any download or
    // advertisement still pending.
    _levelMode = &levelMode;
    _level = level;
    _levelMetadata = levelMode.LoadMetadata(level);
    if (canvas) canvas->gameObject().SetActive(true);
    if (engine::RectTransform* rect = window.Get()) {
        rect->transform().SetLocalScale({0, 0, 0});
        engine::DOScale(rect->transform(), 1.0f, kOpenSeconds).SetEase(engine::Ease::OutBack, kOpenOvershoot).SetUpdate(true);
    }
    // The dialog is already open with its mode and level stored, so the buttons still act on a
    // level without metadata; only the title and thumbnail steps are skipped.
    if (!_levelMetadata) {
        engine::Log::Error("ReplayUIController.Show: no metadata for " + levelMode.id + " " + std::to_string(level));
        return;
    }
    if (textLevel) textLevel->text = TiravoFramework::LanguageManager::Instance().GetText(_levelMetadata->title);

    const std::string name = _levelMetadata->thumbnailColoredName;
    if (name.empty()) return;
    if (engine::SpritePtr builtIn = engine::Sprite::Load(kThumbnailFolder + name)) {
        ShowThumbnail(builtIn);
        return;
    }
    MainCardController& cache = MainCardController::GetInstance();
    if (engine::SpritePtr cached = cache.GetCardSpriteByModeAndLevelNumber(levelMode, level, name)) {
        ShowThumbnail(cached);
        return;
    }
    DownloadController* downloads = DownloadController::Instance();
    if (!downloads) return;
    const LevelMode* mode = &levelMode;
    engine::Ref<ReplayUIController> self(this);
    // The handler holds its own mode, level and name, because by the time it runs the dialog may
    // show another level or be gone. If it is gone, a picture that did arrive still goes to the
    // card cache.
    downloads->AutomicDownloadForPicture(levelMode, name, [self, mode, level, name](const engine::SpritePtr& sprite) {
        if (ReplayUIController* dialog = self.Get()) dialog->OnThumbnailDownloaded(*mode, level, name, sprite);
        else if (sprite) MainCardController::GetInstance().SetCardSpriteInModeAndLevelNumber(*mode, level, name, sprite);
    });
}

void ReplayUIController::OnThumbnailDownloaded(const LevelMode& mode, int level, const std::string& name,
                                               const engine::SpritePtr& sprite) {
    if (!sprite) return;
    // Cached before the checks below, so a picture that comes too late to be shown is still kept
    // for its card.
    MainCardController::GetInstance().SetCardSpriteInModeAndLevelNumber(mode, level, name, sprite);
    // A late answer belongs to the level it was asked for: shown only while that level is open.
    if (!IsOpen() || _levelMode != &mode || _level != level) return;
    if (!_levelMetadata || _levelMetadata->thumbnailColoredName != name) return;
    ShowThumbnail(sprite);
}

void ReplayUIController::ShowThumbnail(const engine::SpritePtr& sprite) {
    engine::Image* icon = iconThumbnail.Get();
    if (!icon || !sprite) return;
    // The sprite is set before SetNativeSize so the size comes from the new picture; the scale
    // then shrinks it to 0.65, so a picture 400 units wide appears as 260.
    icon->sprite = sprite;
    icon->preserveAspect = true;
    icon->SetNativeSize();
    icon->transform().SetLocalScale({kThumbnailScale, kThumbnailScale, kThumbnailScale});
}

void ReplayUIController::Hide() {
    if (canvas) canvas->gameObject().SetActive(false);
}

void ReplayUIController::ButtonClose_OnClick() { Hide(); }

void ReplayUIController::ButtonReplay_OnClick() {
    if (!_levelMode) return;
    // A daily challenge replays for free; any other level spends one energy first (or opens the
    // energy popup), and only then is its progress deleted.
    MenuLevelEntry* entry = Entry("ButtonReplay_OnClick");
    // Checked before the energy, so nothing is spent or reset when there is no menu to start the
    // level.
    if (!entry) return;
    if (_levelMode != &LevelMode::Daily && !EnergyTime::CheckEnergyCost()) return;
    // The old progress is reset before Play, so the level starts from scratch.
    UserData::ResetLevel(*_levelMode, _level);
    entry->Play(*_levelMode, _level);
}

void ReplayUIController::ButtonPreview_OnClick() {
    if (!_levelMode) return;
    if (MenuLevelEntry* entry = Entry("ButtonPreview_OnClick")) entry->Preview(*_levelMode, _level, false);
}

void ReplayUIController::ButtonDownload_OnClick() {
    AppController* app = AppController::Instance();
    if (!app || !_levelMode) return;
    const LevelMode* mode = _levelMode;
    const int level = _level;
    // Mode and level are copied before the advertisement starts, so the download goes to the level
    // chosen then, even if Show has moved on to another. The placement's accumulated rewards are
    // returned even when Entry finds no menu.
    app->ShowRewardedAd(kDownloadPlacement, [mode, level] {
        if (MenuLevelEntry* entry = Entry("ButtonDownload_OnClick")) entry->Preview(*mode, level, true);
        return UserData::GetAccumulatedRewards(kDownloadPlacement);
    });
}

}  // namespace Sticker
