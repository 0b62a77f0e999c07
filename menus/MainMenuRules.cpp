/*
 * Turns stored progress and the last opened level mode into menu state: which pages are locked,
 * which dots show and which tab comes up. The functions keep no state of their own; they work on
 * UserData, Kvt::Level, the page menus' static memory and the objects the caller passes.
 * ApplyStart sets the locks that a page handler reads later, so it belongs before the first page
 * selection. The routines hold reference parameters across a frame, so the caller's arguments must
 * outlive them.
 */
#include "menus/MainMenuRules.h"

#include "app/AppController.h"
#include "app/LevelMode.h"
#include "app/LevelScreens.h"
#include "app/UserData.h"
#include "app/meta/CollectionController.h"
#include "app/meta/DailyChallengesController.h"
#include "app/meta/HardModeController.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "foundation/kvt/Level.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MenuText.h"

namespace Sticker {

namespace {

// The score doubles as the completion mark: 0 keeps a page locked, 1 or more opens it.
bool Scored(int normalLevel) { return Kvt::Level::GetScore(LevelMode::Normal.id, normalLevel) >= 1; }

}  // namespace

bool MainMenuRules::CanOpenPremiumPage() { return Scored(kPremiumUnlockLevel); }
bool MainMenuRules::CanOpenHardPage() { return Scored(kHardUnlockLevel); }

MainMenuRules::StartPage MainMenuRules::StartPageFor(std::string_view modeId) {
    // Premium and vip share the Normal sub-tab with main. An empty or unknown id falls through to
    // Home.
    if (modeId == "main" || modeId == "premium" || modeId == "vip") return StartPage::NormalSubTab;
    if (modeId == "hard") return StartPage::HardSubTab;
    if (modeId == "collection") return StartPage::Collection;
    if (modeId == "daily") return StartPage::Daily;
    return StartPage::Home;
}

bool MainMenuRules::CollectionDot(int collectionLevelCount) {
    CollectionController* collections = CollectionController::Instance();
    return collections && collections->IsNewCollectionAvailable(collectionLevelCount);
}

bool MainMenuRules::HardDot() {
    HardModeController* hard = HardModeController::Instance();
    return hard && hard->IsUnlockedNewLevels();
}

bool MainMenuRules::PremiumDot() {
    // Both are needed: the stored flag, which a visit to the premium page clears, and a score on
    // Normal level 3.
    return UserData::HasPremiumUnlockedNotification() && Kvt::Level::GetScore(LevelMode::Normal.id, kPremiumUnlockLevel) > 0;
}

bool MainMenuRules::DailyDot() {
    DailyChallengesController* daily = DailyChallengesController::Instance();
    // Asked per day number, so the dot comes back when UnixDays moves on to a day not yet opened.
    return daily && !UserData::HasOpenDailyChallenge(daily->UnixDays());
}

engine::Routine MainMenuRules::ShowDot(const engine::Ref<engine::GameObject>& dot, bool on) {
    co_await engine::NextFrame();
    // Looked up only after the wait, so an object that went away during that frame is skipped.
    if (engine::GameObject* go = dot.Get()) go->SetActive(on);
}

engine::Routine MainMenuRules::SelectTab(const engine::Ref<TabController>& tabs, const engine::Ref<TabIndicator>& indicator) {
    co_await engine::NextFrame();
    TabController* controller = tabs.Get();
    if (!controller) co_return;
    if (TabIndicator* i = indicator.Get()) controller->SelectPage(i);
    else controller->SelectPage(0);
}

void MainMenuRules::ApplyStart(engine::Canvas* canvas, TabContent* pagePremium, TabContent* pageHardMode, engine::Button* buttonFreePrize) {
    if (canvas)
        if (engine::Camera* camera = engine::Camera::main()) {
            canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = engine::Ref<engine::Camera>(camera);
        }
    if (pagePremium) pagePremium->isLocked = !CanOpenPremiumPage();
    if (pageHardMode) pageHardMode->isLocked = !CanOpenHardPage();
    AppController* app = AppController::Instance();
    if (app && app->HideButtonFreePrize() && buttonFreePrize) buttonFreePrize->gameObject().SetActive(false);
}

void MainMenuRules::HideKeysWhenAsked() {
    AppController* app = AppController::Instance();
    if (app && app->HidePanelKeys())
        if (KeyCurrencyUIController* keys = KeyCurrencyUIController::Instance()) keys->gameObject().SetActive(false);
}

void MainMenuRules::SetMinLevelTexts(engine::Text* premium, engine::Text* hard) {
    using MenuText::Format1;
    using MenuText::Lang;
    if (premium) premium->text = Format1(Lang("MainUIPremiumMinLevel"), std::to_string(kPremiumUnlockLevel));
    if (!hard) return;
    std::string title;
    if (HardModeController* modes = HardModeController::Instance()) {
        const auto& dict = modes->UnlockLevelRequiredDict();
        // Both a missing key 10 and a null level leave the title empty; the text is still written,
        // after a warning.
        if (auto it = dict.find(kHardUnlockLevel); it != dict.end() && it->second) title = Lang(it->second->title);
    }
    if (title.empty()) engine::Log::Warning("MainMenu: no Normal level " + std::to_string(kHardUnlockLevel) + " opens Hard mode");
    hard->text = Format1(Lang("MainUIHardMinLevel"), title);
}

void MainMenuRules::ListenPages(const void* owner, bool on, const Pages& pages, std::function<void()> selectNormalMode,
                                std::function<void()> selectHardMode) {
    // Removing from all six pages first lets a repeated call with on true replace the handlers
    // rather than stack them. This works only if the owner pointer is the same each time.
    for (const engine::Ref<TabContent>* page : {&pages.home, &pages.collection, &pages.premium, &pages.normalMode, &pages.hardMode, &pages.shop})
        if (TabContent* p = page->Get()) p->onSelected.RemoveAll(owner);
    if (!on) return;
    if (TabContent* p = pages.home.Get())
        p->onSelected.AddListener([normal = std::move(selectNormalMode), hard = std::move(selectHardMode)] {
            if (AppController::IsRequestHardModePage()) return;
            // Read when the page is selected, so it reflects the latest play. Ids other than main
            // and hard leave the sub-tab as it is.
            const std::string id = HomePageMenuUI::LastOpenedLevelModeId();
            if (id == "main") normal();
            else if (id == "hard") hard();
        }, owner);
    // Pages holds only references and may be a temporary, so this handler and the ones below copy
    // the Ref they need.
    if (TabContent* p = pages.collection.Get())
        p->onSelected.AddListener([dot = pages.collectionDot] {
            if (engine::GameObject* go = dot.Get()) go->SetActive(false);
        }, owner);
    if (TabContent* p = pages.premium.Get())
        p->onSelected.AddListener([dot = pages.premiumDot] {
            if (engine::GameObject* go = dot.Get()) go->SetActive(false);
            // Below a score of 1 the flag survives the visit, so PremiumDot can still light once
            // the level is passed.
            if (Kvt::Level::GetScore(LevelMode::Normal.id, kPremiumUnlockLevel) > 0) UserData::SetHasPremiumUnlockedNotification(false);
        }, owner);
    if (TabContent* p = pages.normalMode.Get())
        p->onSelected.AddListener([] { HomePageMenuUI::SetLastOpenedLevelModeId(LevelMode::Normal.id); }, owner);
    if (TabContent* p = pages.hardMode.Get())
        p->onSelected.AddListener([hard = pages.hardMode] {
            // The lock is checked at selection time, so a visit to the locked page does not become
            // the remembered mode.
            if (TabContent* page = hard.Get(); page && !page->isLocked) HomePageMenuUI::SetLastOpenedLevelModeId(LevelMode::Hard.id);
        }, owner);
    // The shop window's shine plays once the shop is built; its page has nothing to run yet.
}

engine::Routine MainMenuRules::SelectSubTab(const engine::Ref<TabController>& subTabs, const engine::Ref<TabIndicator>& subTab,
                                            const engine::Ref<TabController>& tabs, const engine::Ref<TabIndicator>& home) {
    // A missing sub-tab controller or indicator skips only this half; the home tab is still asked
    // for.
    if (TabController* controller = subTabs.Get())
        if (TabIndicator* i = subTab.Get()) controller->SelectPage(i);
    co_await SelectTab(tabs, home);
}

void MainMenuRules::RememberNormalPlay(int level) {
    HomePageMenuUI::SetLastOpenedLevelModeId(LevelMode::Normal.id);
    HomePageMenuUI::SetLastOpenedLevel(level);
    NormalModePageMenuUI::SetLastOpenedLevelModeId(LevelMode::Normal.id);
}

void MainMenuRules::RememberPreview(const LevelMode& levelMode, int level) {
    // Modes compare by address. Normal updates both memories, Premium and Vip only the Normal
    // page's; Hard and Collection change nothing.
    if (&levelMode == &LevelMode::Normal) {
        HomePageMenuUI::SetLastOpenedLevelModeId(LevelMode::Normal.id);
        HomePageMenuUI::SetLastOpenedLevel(level);
    }
    if (&levelMode == &LevelMode::Normal || &levelMode == &LevelMode::Premium || &levelMode == &LevelMode::Vip)
        NormalModePageMenuUI::SetLastOpenedLevelModeId(levelMode.id);
}

}  // namespace Sticker
