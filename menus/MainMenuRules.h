#pragma once
// What the two main menus (the table-view menu of the "Menu" scene and the tabbed menu with
// placed cards) do alike: the page locks, the dots and their one-frame delay, the start page by
// the last selected level mode, the tab routines, the page handlers and the lock texts. Each menu
// keeps its own scene references and hands them in; routines are started by the menu, so they
// stop with it, and they take references to its fields.
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/behaviours/TabController.h"

namespace Sticker {

class LevelMode;

class MainMenuRules {
public:
    // Normal levels whose completion opens the premium page and the Hard sub-page.
    static constexpr int kPremiumUnlockLevel = 3;
    static constexpr int kHardUnlockLevel = 10;

    // Normal level 3 (10) has a best score of at least 1.
    static bool CanOpenPremiumPage();
    static bool CanOpenHardPage();

    // The start page for the last selected level mode.
    enum class StartPage { NormalSubTab, HardSubTab, Collection, Daily, Home };
    static StartPage StartPageFor(std::string_view modeId);

    // The dots as the menu's start asks for them.
    static bool CollectionDot(int collectionLevelCount);
    static bool HardDot();
    static bool PremiumDot();
    static bool DailyDot();

    // One frame later, the dot's active state.
    static engine::Routine ShowDot(const engine::Ref<engine::GameObject>& dot, bool on);
    // One frame later, the indicator's page of the main tabs, or page 0 without an indicator.
    static engine::Routine SelectTab(const engine::Ref<TabController>& tabs, const engine::Ref<TabIndicator>& indicator);

    // Frame 0 of the start: the canvas on the main camera, the two page locks, the free-prize
    // button and the key counter hidden when the designer asks.
    static void ApplyStart(engine::Canvas* canvas, TabContent* pagePremium, TabContent* pageHardMode, engine::Button* buttonFreePrize);
    static void HideKeysWhenAsked();
    // The explanations on the locked premium page and the locked Hard sub-page.
    static void SetMinLevelTexts(engine::Text* premium, engine::Text* hard);

    // The pages whose selection the menus answer, and the dots those answers hide.
    struct Pages {
        const engine::Ref<TabContent>&home, &collection, &premium, &normalMode, &hardMode, &shop;
        const engine::Ref<engine::GameObject>&collectionDot, &premiumDot;
    };
    // Adds (or with on false only removes) the owner's page handlers: home reopens the remembered
    // sub-tab unless the Hard page was asked for, collection and premium hide their dots (premium
    // also clears the stored notification once Normal 3 is scored), Normal and an open Hard page
    // are remembered.
    static void ListenPages(const void* owner, bool on, const Pages& pages, std::function<void()> selectNormalMode,
                            std::function<void()> selectHardMode);
    // Selects the sub-tab at once, then the home tab a frame later.
    static engine::Routine SelectSubTab(const engine::Ref<TabController>& subTabs, const engine::Ref<TabIndicator>& subTab,
                                        const engine::Ref<TabController>& tabs, const engine::Ref<TabIndicator>& home);

    // What playing a Normal level and previewing a level remember of the menu's pages.
    static void RememberNormalPlay(int level);
    static void RememberPreview(const LevelMode& levelMode, int level);
};

}  // namespace Sticker
