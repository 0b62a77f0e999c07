#pragma once
// The main menu of the "Menu" scene: its three tab controllers (main tabs, the home page's Normal
// and Hard sub-tabs, rank tabs), the locks of the premium and Hard pages, the notification dots,
// the page it opens on, the scroll of each list to the current level, and the way into a level
// (play and preview). The cards and the menu's dialogs start levels through it.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/behaviours/TabController.h"
#include "app/LevelScreens.h"
#include "foundation/vemo/SceneSingleton.h"
#include "menus/DailyChallengeUIController.h"
#include "menus/MenuLevelEntry.h"

namespace Sticker {

class TableViewNode;

class MainMenuUIControllerForTableView : public Vemo::SceneSingleton<MainMenuUIControllerForTableView>, public MenuLevelEntry {
public:
    static constexpr const char* kTypeName = "Sticker.MainMenuUIControllerForTableView";
    // Normal levels whose completion opens the premium page and the Hard sub-page.
    static constexpr int kPremiumUnlockLevel = 3;
    static constexpr int kHardUnlockLevel = 10;

    // ---- scene data
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> content, contentPremium, contentCollection, contentHardMode, contentShop;
    engine::Ref<engine::ScrollRect> scrollRectNormalMode, scrollRectPremium, scrollRectCollection, scrollRectHardMode,
        scrollRectShop;
    engine::Ref<engine::GameObject> goNotificationCollection, goNotificationPremium, goNotificationHardMode,
        goNotificationDaily, goNotificationShop;
    engine::Ref<engine::Button> buttonFreePrize, buttonSettings;
    engine::Ref<engine::GameObject> goRank, goComingSoon;
    engine::Ref<TabController> tabController, tabControllerNormalHard, tabControllerRank;
    engine::Ref<TabIndicator> homePageTabIndicator, shopPageTabIndicator, premiumPageTabIndicator,
        collectionPageTabIndicator, dailyPageTabIndicator, normalModePageTabIndicator, hardModePageTabIndicator;
    engine::Ref<TabContent> pageHome, pageShop, pagePremium, pageCollection, pageNormalMode, pageHardMode;
    int collectionLevelCount = 3;
    engine::Ref<engine::Text> textPremiumMinLevel, textHardMinLevel;
    engine::Ref<Sticker::DailyChallengeUIController> dailyChallengeUIController;

    // The daily page; the month's unlock reaches it through here.
    Sticker::DailyChallengeUIController* DailyChallengeUIController() const { return dailyChallengeUIController.Get(); }

    const engine::RectTransform* Content() const { return content.Get(); }

    // ---- into a level (the energy check is the caller's)
    // Opens the settings window.
    void ButtonSettings_OnClick();
    void Play(int level);
    void Play(const LevelMode& levelMode, int level) override;
    void PlayPremium(int level);
    void PlayCollection(int level);
    void Preview(const LevelMode& levelMode, int level, bool shouldDownloadImageOnInit) override;

    // ---- pages
    void SelectHome();
    void SelectShop();
    void SelectPremium();
    void SelectCollection();
    void SelectDailyChallenges();
    void SelectNormalMode();
    void SelectHardMode();

    // The shop dot: the daily key chest or a held month card's daily reward can be taken.
    void RedNotification();

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Routine StartUp();
    engine::Routine SelectTab(engine::Ref<TabIndicator> indicator);
    engine::Routine SelectNormalSubTab();
    engine::Routine SelectHardSubTab();
    engine::Routine ScrollToLevel();
    // The start-page routine for the last selected level mode.
    std::function<engine::Routine()> StartPageFor(const std::string& modeId);
    void RequestDot(const engine::Ref<engine::GameObject>& dot, bool on);
    void Scroll(const LevelMode& mode, const engine::Ref<engine::ScrollRect>& view);
    void ScrollNormal();
    void ScrollHard();
    void ScrollCollection();
    void ListenPages(bool on);

    // The start page chosen when the menu starts, run by the scroll-to-level routine.
    std::function<engine::Routine()> selectPageEnumerator;
    engine::RoutineHandle lastSelection_;
};

// Beside the main menu: the way to its shop page for the screens below the menus.
class MainMenuShopPage : public MenuShopPage {
public:
    static constexpr const char* kTypeName = "Sticker.MainMenuShopPage";
    void SelectShop() override {
        if (MainMenuUIControllerForTableView* menu = MainMenuUIControllerForTableView::Instance()) menu->SelectShop();
    }
};

}  // namespace Sticker
