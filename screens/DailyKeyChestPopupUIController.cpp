/*
 * Builds the chest popup from its template and plays it as a chain of timed steps. OnStarted runs
 * Opening, which ends in FillPrizeCells; that starts ShowCancel, and the cancel button leads to
 * Hide. The entries given to Init are read twice, for the prize cells and again for the flight of
 * the keys, so they have to be set before the opening reaches the prize.
 */
#include "screens/DailyKeyChestPopupUIController.h"

#include "app/AppController.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenMakers.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/vemo/Wait.h"
#include "play/SoundController.h"

namespace Sticker::UI {

DailyKeyChestPopupUIController* DailyKeyChestPopupUIController::Create() {
    engine::GameObject* canvas = engine::GameObject::Find("UICanvas");
    const engine::GameObject* tmpl = engine::Resources::LoadTemplate(kTemplate);
    if (!canvas || !tmpl) {
        engine::Log::Error(std::string("DailyKeyChestPopupUIController: cannot open ") + kTemplate +
                           (canvas ? ": no such template" : ": no UICanvas in the loaded scenes"));
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(*tmpl, &canvas->transform(), false);
    auto* popup = copy.GetComponent<DailyKeyChestPopupUIController>();
    if (!popup) {
        engine::Log::Error(std::string("DailyKeyChestPopupUIController: the template ") + kTemplate + " has no popup");
        // The copy already hangs under the canvas, so it is removed at once; the null popup is
        // then what the caller gets.
        engine::DestroyImmediate(copy);
    }
    return popup;
}

void DailyKeyChestPopupUIController::ReadFields(engine::FieldReader& fields) {
    fields.Read("openChestSprite", openChestSprite);
    fields.Read("closedChestSprite", closedChestSprite);
    fields.Read("keySprite", keySprite);
    fields.ReadRef("imageOverlay", imageOverlay);
    fields.ReadRef("chestImage", chestImage);
    fields.ReadRef("chest", chest);
    fields.ReadRef("chestOpenedAddons", chestOpenedAddons);
    fields.ReadRef("confettiParticle", confettiParticle);
    fields.ReadRef("resultPrize", resultPrize);
    fields.ReadRef("cancelButton", cancelButton);
    fields.ReadRefs("popupPrizeUIs", popupPrizeUIs);
}

void DailyKeyChestPopupUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // Only the instance that holds the singleton sets itself up; OnStarted makes the same check,
    // so a duplicate never plays the opening.
    if (Instance() != this) return;
    // The overlay's own alpha is remembered as the level that the fade-in in Opening ends at.
    if (imageOverlay) overlayAlpha_ = imageOverlay->color.a;
    if (cancelButton) cancelButton->onClick.AddListener([this] { Hide(); }, this);
    for (engine::GameObject* o : {chestOpenedAddons.Get(), confettiParticle.Get()})
        if (o) o->SetActive(false);
    if (resultPrize) resultPrize->gameObject().SetActive(false);
}

void DailyKeyChestPopupUIController::OnRemoved() {
    // Mirrors the check in OnCreated, since only the holder of the singleton added a listener.
    if (Instance() == this && cancelButton) cancelButton->onClick.RemoveAll(this);
    SceneSingleton::OnRemoved();
}

void DailyKeyChestPopupUIController::Show() {
    // ShowCancel brings the button in only if it finds it inactive, so this has to run before the
    // delay there is over.
    if (cancelButton) cancelButton->gameObject().SetActive(false);
}

void DailyKeyChestPopupUIController::OnStarted() {
    if (Instance() == this) StartRoutine(Opening());
}

// The opening plays on real time (the popup may show over a paused level).
engine::Routine DailyKeyChestPopupUIController::Opening() {
    // Pop-in: the overlay fades in, then the chest springs up closed.
    if (imageOverlay) {
        imageOverlay->gameObject().SetActive(true);
        TweenPresets::FadeIn(*imageOverlay, overlayAlpha_, kOverlaySeconds).SetEase(engine::Ease::InQuint).SetUpdate(true);
    }
    if (chestImage && !closedChestSprite.empty()) chestImage->sprite = engine::Sprite::Load(closedChestSprite);
    if (chest) {
        chest->SetActive(true);
        // The chest is active but has no size until the overlay has faded in; the elastic tween
        // below then grows it from zero.
        chest->transform().SetLocalScale({0, 0, 0});
    }
    co_await Vemo::Wait::ForRealTime(kOverlaySeconds);
    if (chest)
        engine::DOScale(chest->transform(), 1, kChestSeconds)
            .SetEase(engine::Ease::OutElastic, kChestAmplitude)
            .SetUpdate(true);
    co_await Vemo::Wait::ForRealTime(kChestSeconds);
    // Shake, and open three quarters of the way in.
    if (chestImage)
        engine::DOPunchRotation(chestImage->transform(), {0, 0, kShakeDegrees}, kShakeSeconds, 9, 1)
            .SetEase(engine::Ease::InSine)
            .SetId(kShakeId)
            .SetUpdate(true);
    co_await Vemo::Wait::ForRealTime(kOpenAt);
    // The shake lasts 1 s and is stopped after 0.75 s. Left running, it would go on turning the
    // chest image and undo the rotation reset below.
    engine::TweenSystem::Current().Pause(kShakeId);
    if (chestImage) {
        if (!openChestSprite.empty()) chestImage->sprite = engine::Sprite::Load(openChestSprite);
        chestImage->transform().SetLocalRotation({});
    }
    if (chest)
        engine::DOPunchScale(chest->transform(), {kPunchScale, kPunchScale, kPunchScale}, kPunchSeconds, 5, 1).SetUpdate(true);
    if (chestOpenedAddons) chestOpenedAddons->SetActive(true);
    // Confetti.
    if (SoundController* sound = SoundController::Instance()) sound->PlayOpenChestSFX();
    co_await Vemo::Wait::ForRealTime(kConfettiDelay);
    if (confettiParticle) confettiParticle->SetActive(true);
    // This wait and the next add up to 0.75 s of confetti before the prize panel replaces the
    // chest, about 2.75 s after the opening began.
    co_await Vemo::Wait::ForRealTime(kPrizeDelay);
    // The prize.
    co_await Vemo::Wait::ForRealTime(kPrizeShowAt);
    for (engine::GameObject* o : {chest.Get(), chestOpenedAddons.Get(), confettiParticle.Get()})
        if (o) o->SetActive(false);
    if (resultPrize) {
        resultPrize->gameObject().SetActive(true);
        TweenPresets::ScaleIn(resultPrize->transform(), kPrizeInSeconds, 0).SetUpdate(true);
    }
    FillPrizeCells();
}

// Entry i belongs to cell i, and only key entries are shown. An entry of another kind still uses
// up its index: with a different prize first and 30 keys second, cell 0 is left as it was and cell
// 1 shows 30. Entries beyond the last cell are not displayed, yet Hide still flies their keys.
void DailyKeyChestPopupUIController::FillPrizeCells() {
    prizeShown_ = true;
    const engine::SpritePtr key = keySprite.empty() ? nullptr : engine::Sprite::Load(keySprite);
    for (std::size_t i = 0; i < powerUpDict.size() && i < popupPrizeUIs.size(); ++i) {
        PopupPrizeUI* cell = popupPrizeUIs[i].Get();
        if (cell && powerUpDict[i].first == UserData::KeyString) cell->Show(key, powerUpDict[i].second);
    }
    StartRoutine(ShowCancel());
}

engine::Routine DailyKeyChestPopupUIController::ShowCancel() {
    const AppController* app = AppController::Instance();
    co_await Vemo::Wait::For(app ? app->NoThanksDelay() : 1.5f);
    engine::Button* cancel = cancelButton.Get();
    if (!cancel || cancel->gameObject().activeSelf()) co_return;
    cancel->SetInteractable(true);
    TweenPresets::ScaleIn(cancel->transform(), kCancelInSeconds, 0).SetUpdate(true);
}

void DailyKeyChestPopupUIController::Hide() {
    if (hiding_) return;  // one close flies the keys once
    hiding_ = true;
    if (imageOverlay) imageOverlay->gameObject().SetActive(false);
    if (resultPrize) resultPrize->gameObject().SetActive(false);
    for (auto& cell : popupPrizeUIs)
        if (cell) cell->Hide();
    // Each key entry gets a flight of its own, started before the popup is destroyed because the
    // loop reads the popup's own list.
    if (KeyCurrencyUIController* keys = KeyCurrencyUIController::Instance())
        for (const auto& [name, count] : powerUpDict)
            if (name == UserData::KeyString) keys->AddKeyWithCurrencyEffect(count, {0, 0});
    engine::Destroy(gameObject());
}

}  // namespace Sticker::UI
