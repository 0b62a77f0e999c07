#pragma once
// The shop: in a level a popup over the board (it stops the level's countdown and pauses the level
// once it has scaled in, and undoes both once it has scaled out); in the menu the scene carries one
// as well, to play the shop page's shines. `IsShowing` is what the level reads to hold play.
#include <functional>
#include <vector>

#include "app/LevelSession.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/vemo/SceneSingleton.h"
#include "play/ui/ImageShineEffect.h"
#include "screens/ShopWindowUI.h"

namespace Sticker::UI {

// Every type of the shop, its items and its popups, for "Game", "Menu" and the popup templates.
void RegisterShopTypes();

// A product tile, for the other build's purchases: in the ads-only build it is inert scene data
// that the shop only sets up, disables and shines. A disabled tile stays disabled.
class ShopProductTileUI : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ShopProductTileUI";

    engine::Ref<ImageShineEffect> shineEffect;
    engine::Ref<engine::Button> button;

    void Setup();
    bool IsEnabled() const { return enabled_; }
    void Disable();
    void PlayShineEffect();
    void StopShineEffect();
    void ReadFields(engine::FieldReader& fields) override;

private:
    bool enabled_ = true;
};

class ShopUIController : public Vemo::SceneSingleton<ShopUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.ShopUIController";
    static constexpr const char* kSortingLayer = "NestedBook";
    static constexpr int kBoardOrderOffset = 1001, kOverlayOrderOffset = 1000;
    static constexpr float kInSeconds = 0.25f, kOutSeconds = 0.15f, kLowSectionPosition = 0.4f;
    enum Corner { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };

    bool isDeactivate = false;
    engine::Ref<ShopWindowUI> shopWindowUI;
    std::vector<engine::Ref<ShopProductTileUI>> packs, removeAdsPacks;
    engine::Ref<ShopProductTileUI> unlockAllDailyChallengePack;
    engine::Ref<engine::Canvas> overlayCanvas, canvas;
    engine::Ref<engine::RectTransform> rectBoard;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::ScrollRect> scrollRect;

    bool IsShowing() const { return isShowing_; }
    void Show();
    // onComplete runs once the board has scaled out; never when the shop was not open.
    void Hide(std::function<void()> onComplete = {});
    void ButtonClose_OnClick() { Hide(); }
    void ScrollToKeypacksSection();
    void ScrollToMonthCardpacksSection();
    void DisableRemoveAdsPack();
    void DisableUnlockAllDailyPack();
    void PlayShineEffect();
    void StopShineEffect();
    // The scroll position of a target's corner between the content's first child (0) and its last
    // (1); flipped, 1 minus that, clamped to 0..1. Null or childless content gives 0.
    static float GetNormalizedPositionY(const engine::RectTransform* content, const engine::RectTransform* rectTarget,
                                        bool flipped, int targetCornerIndex);
    // Where the scroll view goes for a section: its top edge's position, or its bottom edge's when
    // the top edge's lies below 0.4 (a section near the end of the list).
    static float SectionScrollPosition(const engine::RectTransform* content, const engine::RectTransform* section);
    // The same from the corners' heights: first and last child's top-left, the target's corner.
    static float NormalizedPositionY(float firstTop, float lastTop, float target, bool flipped);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine ScrollTo(engine::Ref<engine::RectTransform> section);
    void ApplyAvailability();
    bool isShowing_ = false;
    engine::Ref<engine::Button> hudShopButton_;
    // The level's hold while the board is in (the countdown stops with it).
    LevelPause pause_;
};

}  // namespace Sticker::UI
