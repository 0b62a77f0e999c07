/*
 * Fills and runs the popup of one collection. Show stores the level number, clears what the last
 * collection left behind, sets the pictures and then decides which buttons are visible and usable;
 * the play, replay and preview handlers later act on that stored number. _isShowing guards the
 * popup: a second Show is ignored until Hide clears the flag. Entering a level fades out only the
 * overlay and leaves the flag set.
 */
#include "menus/CollectionSetUIController.h"

#include <string>

#include "app/DownloadController.h"
#include "app/UserData.h"
#include "app/energy/EnergyTime.h"
#include "app/meta/CollectionController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenMakers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/LanguageManager.h"
#include "foundation/helpers/TweenPresets.h"
#include "menus/MenuLevelEntry.h"
#include "menus/ReplayUIController.h"
#include "menus/SceneFields.h"

namespace Sticker {

void CollectionSetUIController::RegisterTypes() { engine::TypeRegistry::Register<CollectionSetUIController>(kTypeName); }

void CollectionSetUIController::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("stickerOne", stickerOne);
    fields.ReadRef("stickerTwo", stickerTwo);
    fields.ReadRef("stickerThree", stickerThree);
    fields.ReadRef("stickerFour", stickerFour);
    fields.ReadRef("iconButtonPlay", iconButtonPlay);
    fields.ReadRef("iconButtonReplay", iconButtonReplay);
    fields.ReadRef("iconButtonPreview", iconButtonPreview);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("buttonClose", buttonClose);
    fields.ReadRef("buttonPlay", buttonPlay);
    fields.ReadRef("buttonReplay", buttonReplay);
    fields.ReadRef("buttonPreview", buttonPreview);
    fields.ReadRef("rectPopUp", rectPopUp);
    fields.ReadRef("textTitle", textTitle);
    // greyScale is a material pointer, not a Ref, so it goes through a reader of its own.
    SceneFields::ReadMaterial(fields, "greyScale", greyScale);
}

std::array<engine::Image*, 4> CollectionSetUIController::Stickers() const {
    return {stickerOne.Get(), stickerTwo.Get(), stickerThree.Get(), stickerFour.Get()};
}

void CollectionSetUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // Only the registered instance binds the buttons, so a second controller in the scene does not
    // answer the same clicks.
    if (Instance() != this) return;
    // Read before the first fade changes it; Show fades back in to this value.
    if (imageOverlay) overlayAlpha = imageOverlay->color.a;
    auto bind = [this](const engine::Ref<engine::Button>& button, void (CollectionSetUIController::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    bind(buttonClose, &CollectionSetUIController::Hide);
    bind(buttonPlay, &CollectionSetUIController::PlayLevel);
    bind(buttonReplay, &CollectionSetUIController::ReplayLevel);
    bind(buttonPreview, &CollectionSetUIController::PreviewLevel);
    ResetElements();
}

// Brings the popup back to its hidden, ungreyed state. Show depends on this, since it only adds
// grey to the action icons and would otherwise carry it over from an incomplete collection to a
// complete one.
void CollectionSetUIController::ResetElements() {
    if (rectPopUp) rectPopUp->gameObject().SetActive(false);
    for (engine::Button* button : {buttonClose.Get(), buttonPlay.Get(), buttonReplay.Get(), buttonPreview.Get()})
        if (button) button->gameObject().SetActive(false);
    if (imageOverlay) imageOverlay->gameObject().SetActive(false);
    for (engine::Image* image : Stickers())
        if (image) image->material = nullptr;
    for (engine::Image* icon : {iconButtonPlay.Get(), iconButtonReplay.Get(), iconButtonPreview.Get()})
        if (icon) icon->material = nullptr;
}

void CollectionSetUIController::Show(const LevelMetadata& metadata) {
    if (_isShowing) return;
    _isShowing = true;
    if (textTitle) textTitle->text = TiravoFramework::LanguageManager::Instance().GetText(metadata.title);
    levelNumber = metadata.levelNumber;
    for (engine::Button* button : {buttonPlay.Get(), buttonReplay.Get(), buttonPreview.Get()})
        if (button) button->SetInteractable(true);
    // Has to come before the pictures are filled, because it clears the materials that the fill
    // sets.
    ResetElements();

    const CollectionController* collections = CollectionController::Instance();
    const auto collectibles = collections ? collections->GetCollectiblesOnLevel(levelNumber) : std::nullopt;
    // A short or missing list is logged but does not stop the popup. The loop below ends at the
    // shorter of pictures and collectibles, and tests for a list before reading its size.
    if (!collectibles || collectibles->size() < Stickers().size())
        engine::Log::Error("CollectionSetUIController.Show: collection " + std::to_string(levelNumber) + " has no four collectibles");
    const auto images = Stickers();
    for (std::size_t i = 0; collectibles && i < images.size() && i < collectibles->size(); ++i) {
        if (!images[i]) continue;
        images[i]->sprite = engine::Sprite::Load((*collectibles)[i].sprite);
        images[i]->material = (*collectibles)[i].isCollected ? nullptr : greyScale;
    }

    const DownloadController* downloads = DownloadController::Instance();
    const bool completed = collections && collections->IsCompleted(levelNumber);
    const bool downloading = downloads && downloads->IsDownloading(Mode(), levelNumber);
    // A missing CollectionController counts as incomplete, so the actions are then disabled; a
    // missing DownloadController counts as nothing downloading.
    if (!completed || downloading) {
        for (engine::Image* icon : {iconButtonPlay.Get(), iconButtonReplay.Get(), iconButtonPreview.Get()})
            if (icon) icon->material = greyScale;
        for (engine::Button* button : {buttonPlay.Get(), buttonReplay.Get(), buttonPreview.Get()})
            if (button) button->SetInteractable(false);
    }
    // This asks whether the collection's own level was finished, while `completed` above asks
    // whether its items are collected. A finished level offers replay and preview, an unfinished
    // one only play.
    const bool played = UserData::IsLevelCompleted(Mode(), levelNumber);
    if (buttonReplay) buttonReplay->gameObject().SetActive(played);
    if (buttonPreview) buttonPreview->gameObject().SetActive(played);
    if (buttonPlay) buttonPlay->gameObject().SetActive(!played);

    if (engine::Image* overlay = imageOverlay.Get()) {
        overlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*overlay, overlayAlpha, kOverlayInSeconds).SetEase(engine::Ease::OutQuint);
    }
    if (engine::RectTransform* window = rectPopUp.Get()) {
        engine::Ref<engine::Button> close = buttonClose;
        // The close button, hidden by ResetElements, comes in once the window has finished
        // growing. The callback holds a Ref because the button may be gone by then.
        TweenPresets::ScaleIn(window->transform(), kWindowInSeconds, 0).OnComplete([close] {
            if (!close) return;
            close->gameObject().SetActive(true);
            close->SetInteractable(true);
            TweenPresets::ScaleIn(close->transform(), kWindowInSeconds, 0);
        });
    }
}

void CollectionSetUIController::FadeOverlayOut() {
    engine::Image* overlay = imageOverlay.Get();
    if (!overlay) return;
    engine::Ref<engine::Image> ref(overlay);
    // The overlay is deactivated only after it has faded, since switching it off at the start
    // would cut the fade.
    TweenPresets::FadeOut(*overlay, kOverlayOutSeconds).SetEase(engine::Ease::InQuint).OnComplete([ref] {
        if (ref) ref->gameObject().SetActive(false);
    });
}

void CollectionSetUIController::Hide() {
    if (!_isShowing) return;
    // Cleared before the tweens start, so a repeated click on close does nothing.
    _isShowing = false;
    FadeOverlayOut();
    if (rectPopUp) TweenPresets::ScaleOutDeactivate(rectPopUp->transform(), kWindowOutSeconds);
}

void CollectionSetUIController::PlayLevel() {
    // The energy check comes first, so a refusal leaves the selection and the popup as they were.
    if (!EnergyTime::CheckEnergyCost()) return;
    MenuLevelEntry::SelectAndLoad(Mode(), levelNumber);
    FadeOverlayOut();  // still marked as showing: the scene change removes the popup
}

void CollectionSetUIController::ReplayLevel() {
    // The record is read again at the click, not taken from Show. A completed level hands over to
    // the replay dialog and closes this popup; any other is reset and entered from here.
    if (UserData::IsLevelCompleted(Mode(), levelNumber)) {
        if (ReplayUIController* replay = ReplayUIController::Instance()) replay->Show(Mode(), levelNumber);
        else engine::Log::Error("CollectionSetUIController.ReplayLevel: no replay dialog");
        Hide();
        return;
    }
    MenuLevelEntry* entry = MenuLevelEntry::Current();
    if (!entry) {
        engine::Log::Error("CollectionSetUIController.ReplayLevel: no main menu to enter the level");
        return;
    }
    // Asked after the menu entry is found and before the reset, so neither a missing menu nor a
    // refusal reaches ResetLevel.
    if (!EnergyTime::CheckEnergyCost()) return;
    UserData::ResetLevel(Mode(), levelNumber);
    entry->Play(Mode(), levelNumber);
    FadeOverlayOut();
}

// Unlike PlayLevel, this makes no energy check before entering.
void CollectionSetUIController::PreviewLevel() {
    MenuLevelEntry* entry = MenuLevelEntry::Current();
    if (!entry) {
        engine::Log::Error("CollectionSetUIController.PreviewLevel: no main menu to enter the level");
        return;
    }
    entry->Preview(Mode(), levelNumber, false);
    FadeOverlayOut();
}

}  // namespace Sticker
