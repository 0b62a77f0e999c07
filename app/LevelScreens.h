#pragma once
// What the app flow sees of the level screens (the in-level display, the result screen, the key
// counter, the ad-break screen and the key-pack popup). The level-screens layer derives its
// controllers from these bases, which register as their scene singletons; each Instance() is null
// while no such screen exists, and callers then skip the screen's part.
#include <functional>

#include "engine/Math.h"
#include "foundation/vemo/SceneSingleton.h"

namespace Sticker {

// The key counter: a mirror of the player's keys that runs ahead of a fly-in.
class KeyCurrencyUIController : public Vemo::SceneSingleton<KeyCurrencyUIController> {
public:
    int KeyCount = 0;
    // Adds to the shown count, then, unless the app hides the key panels, flies key icons from the
    // screen position to the panel.
    void AddKeyWithCurrencyEffect(int amount, engine::Vector2 position);

protected:
    virtual void FlyKeys(int amount, engine::Vector2 position) {}
};

// The not-enough-keys popup, told how many keys are missing; nothing while it is showing.
class KeypacksOfferPopupUI : public Vemo::SceneSingleton<KeypacksOfferPopupUI> {
public:
    virtual void Show(int price) = 0;
};

// The in-level display; listens to Events::GAMEOVER and opens the fail popup for a loss.
class InGameUIController : public Vemo::SceneSingleton<InGameUIController> {
public:
    virtual void GameOver(bool isWin, bool bDeath) = 0;
};

// The win screen; among its steps it deletes the won level's saved countdown.
class ResultUIController : public Vemo::SceneSingleton<ResultUIController> {
public:
    virtual void Show(std::function<void()> onComplete) = 0;
};

// The ad-break screen. Its countdown and the remove-ads-offer-shown flag are shared by every copy
// and belong to the run.
class AdBreakUIController : public Vemo::SceneSingleton<AdBreakUIController> {
public:
    static float ShowAdBreakTimer();
    static void SetShowAdBreakTimer(float seconds);
    static bool HasShowRemoveAds();
    static void SetHasShowRemoveAds(bool shown);

    // The countdown starts again from the interstitial timer.
    void Reset();
    // The same, and the remove-ads offer may show again.
    static void ResetAdBreak();
};

}  // namespace Sticker
