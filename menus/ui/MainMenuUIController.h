#pragma once
// The tabbed main menu: the table-view menu's tabs, locks, dots and start page, with lists made of
// book cards placed in the scene (one per level) instead of recycled tables. Each list is scrolled
// to its mode's current level at the end of the first frame; two frames later the Normal cards
// opened by an advertisement are unlocked. It listens to no hub event. Playing a completed level
// from here opens the replay dialog; nothing here spends energy.
#include <functional>
#include <string>

#include "app/LevelMode.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/behaviours/TabController.h"
#include "foundation/vemo/SceneSingleton.h"
#include "menus/DailyChallengeUIController.h"
#include "menus/MenuLevelEntry.h"

namespace Sticker {
class BookUI;
}

namespace Sticker::UI {

class MainMenuUIController : public Vemo::SceneSingleton<MainMenuUIController> {
public:
    static constexpr const char* kTypeName = "Sticker.UI.MainMenuUIController";

    // ---- scene data
    engine::Ref<engine::Canvas> canvas;
    // The lists hold their cards as direct children; the Normal list's are levels 1, 2, ... in order.
    engine::Ref<engine::RectTransform> content, contentPremium, contentCollection, contentHardMode, contentShop;
    engine::Ref<engine::ScrollRect> scrollRectNormalMode, scrollRectPremium, scrollRectCollection, scrollRectHardMode,
        scrollRectShop;
    engine::Ref<engine::GameObject> goNotificationCollection, goNotificationPremium, goNotificationHardMode,
        goNotificationDaily;
    engine::Ref<engine::Button> buttonFreePrize, buttonNoAds, buttonSettings;
    engine::Ref<TabController> tabController, tabControllerNormalHard;
    engine::Ref<TabIndicator> homePageTabIndicator, shopPageTabIndicator, premiumPageTabIndicator,
        collectionPageTabIndicator, dailyPageTabIndicator, normalModePageTabIndicator, hardModePageTabIndicator;
    engine::Ref<TabContent> pageHome, pageShop, pagePremium, pageCollection, pageNormalMode, pageHardMode;
    int collectionLevelCount = 3;
    engine::Ref<engine::Text> textPremiumMinLevel, textHardMinLevel;
    // Debug builds only.
    engine::Ref<engine::Button> buttonSpawnMode, buttonUnlockAllLevels;
    engine::Ref<engine::Text> textSpawnMode;

    // The daily page, when the scene holds one.
    engine::Ref<Sticker::DailyChallengeUIController> dailyChallengeUIController;

    const engine::RectTransform* Content() const { return content.Get(); }
    Sticker::DailyChallengeUIController* DailyChallengeUIController() const { return dailyChallengeUIController.Get(); }

    // ---- into a level
    void Play(int level);
    // A completed level opens the replay dialog; otherwise the level is selected and loaded.
    void Play(const LevelMode& levelMode, int level);
    void PlayPremium(int level);
    void PlayCollection(int level);
    void Preview(const LevelMode& levelMode, int level, bool shouldDownloadImageOnInit);

    // ---- pages
    void SelectHome();
    void SelectShop();
    void SelectPremium();
    void SelectCollection();
    void SelectDailyChallenges();
    void SelectNormalMode();
    void SelectHardMode();
    // These only choose the page the start opens.
    void SelectNormalModeOnFirstTime();
    void SelectCollectionOnFirstTime();
    void SelectDailyChallengesOnFirstTime();
    void SelectHardModeOnFirstTime();
    void SelectHomeOnFirstTime();
    void SelectShopOnFirstTime();
    void SelectPremiumOnFirstTime();
    // Page 0 of the main tabs, at once.
    void SelectDefaultPage();

    // The dot's active state one frame later.
    void SetNotification(const engine::Ref<engine::GameObject>& dot, bool isActive);
    static bool CanOpenPremiumPage();
    static bool CanOpenHardPage();
    void HideButtonNoAds();

    void ButtonSettings_OnClick();
    void ButtonNoAds_OnClick();
    void SpawnMode_OnClick();
    void ButtonUnlockAllLevels_OnClick();

    // The list position that shows the mode's current level among placed cards (1 = top).
    static float ScrollPositionFor(const engine::RectTransform* listContent, const LevelMode& mode);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void ReadFields(engine::FieldReader& fields) override;

private:
    // What the menu's dialogs (replay, collection set) reach: their replay has already checked
    // the energy, so it loads the level without this menu's replay-dialog turn.
    class DialogEntry : public MenuLevelEntry {
    public:
        explicit DialogEntry(MainMenuUIController& menu) : menu_(menu) {}
        void Play(const LevelMode& levelMode, int level) override { SelectAndLoad(levelMode, level); }
        void Preview(const LevelMode& levelMode, int level, bool download) override { menu_.Preview(levelMode, level, download); }

    private:
        MainMenuUIController& menu_;
    };

    engine::Routine StartUp();
    engine::Routine ScrollToLevel();
    engine::Routine SelectTab(engine::Ref<TabIndicator> indicator);
    engine::Routine SelectNormalSubTab();
    engine::Routine SelectHardSubTab();
    std::function<engine::Routine()> TabRoutine(engine::Ref<TabIndicator> indicator);
    void ScrollList(const engine::RectTransform* listContent, const engine::Ref<engine::ScrollRect>& view, const LevelMode& mode);
    void UnlockNormalLevels();
    void ListenPages(bool on);
    void BindCards(bool on);
    void UpdateSpawnModeText();

    // The start page chosen when the menu starts, run by the scroll-to-level routine.
    std::function<engine::Routine()> selectPageEnumerator;
    engine::RoutineHandle lastSelection_;
    DialogEntry dialogEntry_{*this};
};

}  // namespace Sticker::UI
