/*
 * Holds the small shared part of the level screens: the key counter's sum and the ad-break state,
 * which lives in the run and not in a screen, so it can be read and set while no ad-break screen
 * exists.
 */
#include "app/LevelScreens.h"

#include "app/AppController.h"
#include "engine/Engine.h"
#include "foundation/kvt/AdManager.h"

namespace Sticker {

namespace {
struct AdBreakState {
    float showAdBreakTimer = 0;
    bool hasShowRemoveAds = false;
};
AdBreakState& AdBreak() { return engine::Engine::Current().RunLocal<AdBreakState>(); }
}  // namespace

void KeyCurrencyUIController::AddKeyWithCurrencyEffect(int amount, engine::Vector2 position) {
    KeyCount += amount;
    const AppController* app = AppController::Instance();
    // Without an app controller the keys still fly. The count has grown either way: 5 keys plus 3
    // read 8 before the flight starts.
    if (!app || !app->HidePanelKeys()) FlyKeys(amount, position);
}

float AdBreakUIController::ShowAdBreakTimer() { return AdBreak().showAdBreakTimer; }
void AdBreakUIController::SetShowAdBreakTimer(float seconds) { AdBreak().showAdBreakTimer = seconds; }
bool AdBreakUIController::HasShowRemoveAds() { return AdBreak().hasShowRemoveAds; }
void AdBreakUIController::SetHasShowRemoveAds(bool shown) { AdBreak().hasShowRemoveAds = shown; }

// Leaves the remove-ads flag alone, unlike ResetAdBreak.
void AdBreakUIController::Reset() { SetShowAdBreakTimer(static_cast<float>(Kvt::AdManager::InterstitialTimer)); }

void AdBreakUIController::ResetAdBreak() {
    SetShowAdBreakTimer(static_cast<float>(Kvt::AdManager::InterstitialTimer));
    SetHasShowRemoveAds(false);
}

}  // namespace Sticker
