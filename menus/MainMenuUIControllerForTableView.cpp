/*
 * Runs the menu from creation to removal and hands chosen levels to the loading controller.
 * OnCreated subscribes to events and prepares the tabs, then StartUp sets locks and dots, picks
 * the start page and starts ScrollToLevel, which switches the lists on and runs that page's
 * routine. The SHOW events scroll each list once to its selected level. Each way into a level ends
 * in the two-argument Play. Only the scene's singleton instance subscribes, and OnRemoved undoes
 * it under the same condition.
 */
#include "menus/MainMenuUIControllerForTableView.h"

#include <algorithm>

#include "app/AppController.h"
#include "app/Events.h"
#include "app/Glimmerfold_UserProfile.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/LoadingController.h"
#include "app/MetaDataConfig.h"
#include "app/Tuning.h"
#include "app/UserData.h"
#include "app/meta/CollectionController.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "foundation/kvt/Level.h"
#include "menus/DailyChallengeUIController.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MainMenuRules.h"
#include "menus/SettingsUIController.h"
#include "menus/TableViewNode.h"

namespace Sticker {

namespace {

void Activate(const engine::Ref<engine::ScrollRect>& view) {
    if (engine::ScrollRect* scroll = view.Get()) scroll->gameObject().SetActive(true);
}

}  // namespace

// ---- into a level

void MainMenuUIControllerForTableView::Play(int level) {
    MainMenuRules::RememberNormalPlay(level);
    Play(LevelMode::Normal, level);
}

void MainMenuUIControllerForTableView::Play(const LevelMode& levelMode, int level) {
    // The choice has to be stored before the scene changes, since the transition call carries no
    // level. Without a loading controller the level stays selected and the menu stays open.
    Kvt::Level::Select(levelMode.id, level);
    if (LoadingController* loading = LoadingController::Instance()) loading->SceneTransition("Menu", "Game", false, nullptr);
}

void MainMenuUIControllerForTableView::PlayPremium(int level) {
    NormalModePageMenuUI::SetLastOpenedLevelModeId(LevelMode::Premium.id);
    Play(LevelMode::Premium, level);
}

void MainMenuUIControllerForTableView::PlayCollection(int level) { Play(LevelMode::Collection, level); }

void MainMenuUIControllerForTableView::Preview(const LevelMode& levelMode, int level, bool shouldDownloadImageOnInit) {
    // The level's screen capture, which would take shouldDownloadImageOnInit, is not in the game.
    (void)shouldDownloadImageOnInit;
    MainMenuRules::RememberPreview(levelMode, level);
    // Play leaves this flag alone; the next menu's OnCreated resets it, so an ordinary play from
    // there does not start as a preview.
    Tuning::GetInstance().IsPreview = true;
    Play(levelMode, level);
}

// ---- pages

engine::Routine MainMenuUIControllerForTableView::SelectTab(engine::Ref<TabIndicator> indicator) {
    // The inner routine holds the indicator by reference across a frame; the by-value parameter of
    // this routine keeps it alive until then.
    co_await MainMenuRules::SelectTab(tabController, indicator);
}

engine::Routine MainMenuUIControllerForTableView::SelectNormalSubTab() {
    co_await MainMenuRules::SelectSubTab(tabControllerNormalHard, normalModePageTabIndicator, tabController, homePageTabIndicator);
}

engine::Routine MainMenuUIControllerForTableView::SelectHardSubTab() {
    // Opening the Hard page counts as seeing its news, so its dot goes off a frame later.
    RequestDot(goNotificationHardMode, false);
    co_await MainMenuRules::SelectSubTab(tabControllerNormalHard, hardModePageTabIndicator, tabController, homePageTabIndicator);
}

void MainMenuUIControllerForTableView::SelectHome() { lastSelection_ = StartRoutine(SelectTab(homePageTabIndicator)); }
void MainMenuUIControllerForTableView::SelectShop() { lastSelection_ = StartRoutine(SelectTab(shopPageTabIndicator)); }
void MainMenuUIControllerForTableView::SelectPremium() { lastSelection_ = StartRoutine(SelectTab(premiumPageTabIndicator)); }
void MainMenuUIControllerForTableView::SelectCollection() { lastSelection_ = StartRoutine(SelectTab(collectionPageTabIndicator)); }
void MainMenuUIControllerForTableView::SelectDailyChallenges() { lastSelection_ = StartRoutine(SelectTab(dailyPageTabIndicator)); }
void MainMenuUIControllerForTableView::SelectNormalMode() { lastSelection_ = StartRoutine(SelectNormalSubTab()); }
void MainMenuUIControllerForTableView::SelectHardMode() { lastSelection_ = StartRoutine(SelectHardSubTab()); }

// Returns a callable, not a running routine, so StartUp can choose the page and ScrollToLevel can
// open it. The callables capture this and must not outlive the menu.
std::function<engine::Routine()> MainMenuUIControllerForTableView::StartPageFor(const std::string& modeId) {
    using Page = MainMenuRules::StartPage;
    switch (MainMenuRules::StartPageFor(modeId)) {
        case Page::NormalSubTab: return [this] { return SelectNormalSubTab(); };
        case Page::HardSubTab: return [this] { return SelectHardSubTab(); };
        case Page::Collection: return [this] { return SelectTab(collectionPageTabIndicator); };
        case Page::Daily: return [this] { return SelectTab(dailyPageTabIndicator); };
        case Page::Home: break;
    }
    return [this] { return SelectTab(homePageTabIndicator); };
}

// ---- dots

void MainMenuUIControllerForTableView::RequestDot(const engine::Ref<engine::GameObject>& dot, bool on) {
    // The routine keeps dot by reference until the next frame, so pass a member, not a temporary
    // Ref.
    StartRoutine(MainMenuRules::ShowDot(dot, on));
}

void MainMenuUIControllerForTableView::RedNotification() {
    const Glimmerfold_UserProfile& profile = Glimmerfold_UserProfile::GetInstance();
    // A month card's pending reward counts only while the card is held: reward true and card false
    // gives no dot unless the daily key can be taken.
    const bool on = profile.ShopDailyKeyCanGet() || (profile.MonthCardCanGetDailyRewardState() && profile.MonthCardState());
    if (engine::GameObject* dot = goNotificationShop.Get()) dot->SetActive(on);
}

// ---- scrolling each list to its current level

void MainMenuUIControllerForTableView::Scroll(const LevelMode& mode, const engine::Ref<engine::ScrollRect>& view) {
    engine::ScrollRect* scroll = view.Get();
    if (!scroll) return;
    auto level = Kvt::Level::GetSelected(mode.id);
    // A selection past the end is pulled back to the last level: 130 in a chapter of 120 gives
    // 120. An absent or empty chapter sets no cap, as a count of 0 would turn each positive level
    // into 0.
    if (Kvt::Chapter* chapter = mode.Chapter(); chapter && chapter->LevelCount() > 0) level = std::min(level, chapter->LevelCount());
    const TableViewNode* node = scroll->gameObject().GetComponent<TableViewNode>();
    if (!node) return;
    // The clamp comes before the cast so that a 64-bit level fits an int; a negative one becomes
    // 0.
    const int index = MetaDataConfig::GetInstance().GetMetaDataIndexByModeAndLevelNumber(
        node->modeTableView(), mode.id, static_cast<int>(std::clamp<std::int64_t>(level, 0, 1'000'000'000)));
    const float position = node->GetNormalizedY(index);
    engine::Log::Info("Now mode:" + mode.id + " Offset PosY:" + engine::NumberText::FromFloat(position));
    scroll->SetVerticalNormalizedPosition(position);
}

void MainMenuUIControllerForTableView::ScrollNormal() {
    // Unsubscribing first makes this happen once, so later SHOWNORMAL events leave the player's
    // own scrolling alone. The two scrolls below do the same.
    Events::SHOWNORMAL().RemoveAll(this);
    // The remembered mode can also be Premium or Vip, which decides the row looked up in this
    // list; an unknown id counts as Normal.
    const LevelMode* mode = LevelMode::FindById(NormalModePageMenuUI::LastOpenedLevelModeId());
    Scroll(mode ? *mode : LevelMode::Normal, scrollRectNormalMode);
}

void MainMenuUIControllerForTableView::ScrollHard() {
    Events::SHOWHARD().RemoveAll(this);
    Scroll(LevelMode::Hard, scrollRectHardMode);
}

void MainMenuUIControllerForTableView::ScrollCollection() {
    Events::SHOWCOLLECTION().RemoveAll(this);
    Scroll(LevelMode::Collection, scrollRectCollection);
}

engine::Routine MainMenuUIControllerForTableView::ScrollToLevel() {
    // The home page and the lists are switched on before the start page's routine runs, which
    // changes the main tab only a frame later.
    if (TabContent* home = pageHome.Get()) home->gameObject().SetActive(true);
    Activate(scrollRectNormalMode);
    Activate(scrollRectPremium);
    Activate(scrollRectCollection);
    Activate(scrollRectHardMode);
    if (selectPageEnumerator) co_await selectPageEnumerator();
}

// ---- life

void MainMenuUIControllerForTableView::ListenPages(bool on) {
    // The braces build a temporary Pages whose references point at this menu's members. With on
    // false the two callbacks are passed but not stored.
    MainMenuRules::ListenPages(this, on,
                               {pageHome, pageCollection, pagePremium, pageNormalMode, pageHardMode, pageShop,
                                goNotificationCollection, goNotificationPremium},
                               [this] { SelectNormalMode(); }, [this] { SelectHardMode(); });
}

void MainMenuUIControllerForTableView::OnCreated() {
    SceneSingleton::OnCreated();
    // A second menu in the scene stops here and takes no subscriptions.
    if (Instance() != this) return;
    MenuLevelEntry::SetCurrent(this);
    Events::REDFORSHOP().Add([this] { RedNotification(); }, this);
    Events::NEWDAY().Add([this] { RedNotification(); }, this);
    ListenPages(true);
    // Made after the list pages, so each list is filled before it is scrolled.
    Events::SHOWCOLLECTION().Add([this] { ScrollCollection(); }, this);
    Events::SHOWNORMAL().Add([this] { ScrollNormal(); }, this);
    Events::SHOWHARD().Add([this] { ScrollHard(); }, this);
    if (DailyChallengesController* daily = DailyChallengesController::Instance())
        daily->onUnlockedAll.Add(
            [this] {
                // The page is looked up when the event fires, not captured. The Sticker:: prefix
                // is needed because the member function of the same name hides the class.
                if (Sticker::DailyChallengeUIController* page = DailyChallengeUIController()) page->RefreshOnUnlock();
            },
            this);

    if (engine::GameObject* rank = goRank.Get()) rank->SetActive(false);
    if (engine::GameObject* soon = goComingSoon.Get()) soon->SetActive(true);
    Tuning::GetInstance().IsPreview = false;
    if (engine::Button* settings = buttonSettings.Get()) settings->onClick.AddListener([this] { ButtonSettings_OnClick(); }, this);
    // This is an input setting outside the menu's own objects, so OnRemoved has to switch it back
    // on.
    engine::Input::SetMultiTouchEnabled(false);
    for (auto* dot : {&goNotificationCollection, &goNotificationPremium, &goNotificationHardMode, &goNotificationDaily, &goNotificationShop})
        if (engine::GameObject* go = dot->Get()) go->SetActive(false);

    for (auto* tabs : {&tabController, &tabControllerNormalHard, &tabControllerRank})
        if (TabController* t = tabs->Get()) t->Initialize();
    MainMenuRules::SetMinLevelTexts(textPremiumMinLevel.Get(), textHardMinLevel.Get());
}

void MainMenuUIControllerForTableView::OnStarted() { StartRoutine(StartUp()); }

engine::Routine MainMenuUIControllerForTableView::StartUp() {
    // Locks come first, because the Hard page's handler reads isLocked when that page is selected
    // further on.
    MainMenuRules::ApplyStart(canvas.Get(), pagePremium.Get(), pageHardMode.Get(), buttonFreePrize.Get());
    RequestDot(goNotificationCollection, MainMenuRules::CollectionDot(collectionLevelCount));
    RequestDot(goNotificationHardMode, MainMenuRules::HardDot());
    RequestDot(goNotificationPremium, MainMenuRules::PremiumDot());

    // An explicit request for the Hard page wins over the last selected mode. This must be set
    // before ScrollToLevel starts, which calls it.
    selectPageEnumerator = AppController::IsRequestHardModePage() ? StartPageFor("hard") : StartPageFor(Kvt::Level::SelectedType());
    StartRoutine(ScrollToLevel());
    MainMenuRules::HideKeysWhenAsked();
    // Two frames pass here and RequestDot adds one more, so the daily dot changes on the third
    // frame after the start and the shop dot on the second.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    RequestDot(goNotificationDaily, MainMenuRules::DailyDot());
    RedNotification();
}

void MainMenuUIControllerForTableView::OnRemoved() {
    // A duplicate must not run this: it would turn multi-touch back on under the live menu. The
    // base call stays last so that Instance() can still name this menu here.
    if (Instance() == this) {
        for (engine::Event<>* e : {&Events::REDFORSHOP(), &Events::NEWDAY(), &Events::SHOWCOLLECTION(), &Events::SHOWNORMAL(), &Events::SHOWHARD()})
            e->RemoveAll(this);
        engine::Input::SetMultiTouchEnabled(true);
        ListenPages(false);
        if (DailyChallengesController* daily = DailyChallengesController::Instance()) daily->onUnlockedAll.RemoveAll(this);
        if (engine::Button* settings = buttonSettings.Get()) settings->onClick.RemoveAll(this);
        selectPageEnumerator = nullptr;
        if (MenuLevelEntry::Current() == this) MenuLevelEntry::SetCurrent(nullptr);
    }
    SceneSingleton::OnRemoved();
}

void MainMenuUIControllerForTableView::ButtonSettings_OnClick() {
    if (SettingsUIController* settings = SettingsUIController::Instance()) settings->Show();
    else engine::Log::Warning("MainMenuUIControllerForTableView: no settings window in this scene");
}

// Each string is the key of a scene value, so changing one cuts the link to the scene data, while
// a new scene member needs its own line here to be filled.
void MainMenuUIControllerForTableView::ReadFields(engine::FieldReader& f) {
    f.ReadRef("canvas", canvas);
    f.ReadRef("content", content);
    f.ReadRef("contentPremium", contentPremium);
    f.ReadRef("contentCollection", contentCollection);
    f.ReadRef("contentHardMode", contentHardMode);
    f.ReadRef("contentShop", contentShop);
    f.ReadRef("scrollRectNormalMode", scrollRectNormalMode);
    f.ReadRef("scrollRectPremium", scrollRectPremium);
    f.ReadRef("scrollRectCollection", scrollRectCollection);
    f.ReadRef("scrollRectHardMode", scrollRectHardMode);
    f.ReadRef("scrollRectShop", scrollRectShop);
    f.ReadRef("goNotificationCollection", goNotificationCollection);
    f.ReadRef("goNotificationPremium", goNotificationPremium);
    f.ReadRef("goNotificationHardMode", goNotificationHardMode);
    f.ReadRef("goNotificationDaily", goNotificationDaily);
    f.ReadRef("goNotificationShop", goNotificationShop);
    f.ReadRef("buttonFreePrize", buttonFreePrize);
    f.ReadRef("buttonSettings", buttonSettings);
    f.ReadRef("goRank", goRank);
    f.ReadRef("goComingSoon", goComingSoon);
    f.ReadRef("tabController", tabController);
    f.ReadRef("tabControllerNormalHard", tabControllerNormalHard);
    f.ReadRef("tabControllerRank", tabControllerRank);
    f.ReadRef("homePageTabIndicator", homePageTabIndicator);
    f.ReadRef("shopPageTabIndicator", shopPageTabIndicator);
    f.ReadRef("premiumPageTabIndicator", premiumPageTabIndicator);
    f.ReadRef("collectionPageTabIndicator", collectionPageTabIndicator);
    f.ReadRef("dailyPageTabIndicator", dailyPageTabIndicator);
    f.ReadRef("normalModePageTabIndicator", normalModePageTabIndicator);
    f.ReadRef("hardModePageTabIndicator", hardModePageTabIndicator);
    f.ReadRef("pageHome", pageHome);
    f.ReadRef("pageShop", pageShop);
    f.ReadRef("pagePremium", pagePremium);
    f.ReadRef("pageCollection", pageCollection);
    f.ReadRef("pageNormalMode", pageNormalMode);
    f.ReadRef("pageHardMode", pageHardMode);
    f.Read("collectionLevelCount", collectionLevelCount);
    f.ReadRef("textPremiumMinLevel", textPremiumMinLevel);
    f.ReadRef("textHardMinLevel", textHardMinLevel);
    f.ReadRef("dailyChallengeUIController", dailyChallengeUIController);
}

}  // namespace Sticker
