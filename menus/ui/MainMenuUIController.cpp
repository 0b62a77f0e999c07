/*
 * Drives the main menu: it binds buttons and cards, picks the opening page, scrolls the lists to
 * the current levels and sends card presses on to a level or to the replay dialog. OnCreated does
 * the binding and prepares the tabs; OnStarted then runs StartUp, which sets the dots and stores
 * the opening page as a function in selectPageEnumerator. ScrollToLevel waits for layout, scrolls,
 * and calls that function last, so the page must be stored before it starts. OnRemoved undoes the
 * bindings, because the listeners capture this.
 */
#include "menus/ui/MainMenuUIController.h"

#include <algorithm>

#include "app/AppController.h"
#include "app/GeneralManager.h"
#include "app/LevelMetadata.h"
#include "app/LevelScreens.h"
#include "app/LoadingController.h"
#include "app/UserData.h"
#include "app/meta/HardModeController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "foundation/kvt/Chapter.h"
#include "foundation/kvt/KvtController.h"
#include "foundation/kvt/Level.h"
#include "foundation/vemo/Wait.h"
#include "menus/BookUI.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MainMenuRules.h"
#include "menus/MenuText.h"
#include "menus/ReplayUIController.h"
#include "menus/SettingsUIController.h"

namespace Sticker::UI {

namespace {

void Activate(const engine::Ref<engine::ScrollRect>& view) {
    if (engine::ScrollRect* scroll = view.Get()) scroll->gameObject().SetActive(true);
}

// Gives null for a transform that has no RectTransform, so the caller has to test the result.
const engine::RectTransform* RectOf(const engine::Transform& t) { return t.gameObject().GetComponent<engine::RectTransform>(); }

}  // namespace

// ---- into a level

void MainMenuUIController::Play(int level) {
    // The play is remembered before the completed-level test, so it is recorded even when the
    // replay dialog opens instead of the level.
    MainMenuRules::RememberNormalPlay(level);
    Play(LevelMode::Normal, level);
}

void MainMenuUIController::Play(const LevelMode& levelMode, int level) {
    // A completed level is not loaded from here. It goes to the replay dialog, and if the scene
    // has none the press ends with a warning.
    if (UserData::IsLevelCompleted(levelMode, level)) {
        if (ReplayUIController* dialog = ReplayUIController::Instance()) dialog->Show(levelMode, level);
        else engine::Log::Warning("MainMenuUIController: no replay dialog in this scene");
        return;
    }
    MenuLevelEntry::SelectAndLoad(levelMode, level);
}

void MainMenuUIController::PlayPremium(int level) {
    // ScrollToLevel reads this id to decide which mode's selected level the normal list is
    // scrolled to, so it has to be set before the level loads.
    NormalModePageMenuUI::SetLastOpenedLevelModeId(LevelMode::Premium.id);
    Play(LevelMode::Premium, level);
}

void MainMenuUIController::PlayCollection(int level) { Play(LevelMode::Collection, level); }

void MainMenuUIController::Preview(const LevelMode& levelMode, int level, bool shouldDownloadImageOnInit) {
    // The level's screen capture, which would take shouldDownloadImageOnInit, is not in the game.
    (void)shouldDownloadImageOnInit;
    MainMenuRules::RememberPreview(levelMode, level);
    // A preview goes straight to the level, without the completed-level test that Play makes.
    MenuLevelEntry::SelectAndLoad(levelMode, level);
}

// ---- pages

engine::Routine MainMenuUIController::SelectTab(engine::Ref<TabIndicator> indicator) {
    co_await MainMenuRules::SelectTab(tabController, indicator);
}

engine::Routine MainMenuUIController::SelectNormalSubTab() {
    // Both levels of tabs are passed, the normal and hard pair and the outer tabs with the home
    // indicator, since the page lies under both.
    co_await MainMenuRules::SelectSubTab(tabControllerNormalHard, normalModePageTabIndicator, tabController, homePageTabIndicator);
}

engine::Routine MainMenuUIController::SelectHardSubTab() {
    // Choosing the hard page puts out its dot, before the tabs are switched.
    SetNotification(goNotificationHardMode, false);
    co_await MainMenuRules::SelectSubTab(tabControllerNormalHard, hardModePageTabIndicator, tabController, homePageTabIndicator);
}

// Builds the selection without starting it: the routine is made when the returned function is
// called. The indicator is captured by value, because the parameter is gone by then.
std::function<engine::Routine()> MainMenuUIController::TabRoutine(engine::Ref<TabIndicator> indicator) {
    return [this, indicator] { return SelectTab(indicator); };
}

// These start the selection at once and keep the latest routine in lastSelection_. The OnFirstTime
// versions below only store it.
void MainMenuUIController::SelectHome() { lastSelection_ = StartRoutine(SelectTab(homePageTabIndicator)); }
void MainMenuUIController::SelectShop() { lastSelection_ = StartRoutine(SelectTab(shopPageTabIndicator)); }
void MainMenuUIController::SelectPremium() { lastSelection_ = StartRoutine(SelectTab(premiumPageTabIndicator)); }
void MainMenuUIController::SelectCollection() { lastSelection_ = StartRoutine(SelectTab(collectionPageTabIndicator)); }
void MainMenuUIController::SelectDailyChallenges() { lastSelection_ = StartRoutine(SelectTab(dailyPageTabIndicator)); }
void MainMenuUIController::SelectNormalMode() { lastSelection_ = StartRoutine(SelectNormalSubTab()); }
void MainMenuUIController::SelectHardMode() { lastSelection_ = StartRoutine(SelectHardSubTab()); }

// One slot is shared by all the OnFirstTime setters, so the last call before ScrollToLevel reads
// it decides the page.
void MainMenuUIController::SelectNormalModeOnFirstTime() { selectPageEnumerator = [this] { return SelectNormalSubTab(); }; }
void MainMenuUIController::SelectHardModeOnFirstTime() { selectPageEnumerator = [this] { return SelectHardSubTab(); }; }
void MainMenuUIController::SelectCollectionOnFirstTime() { selectPageEnumerator = TabRoutine(collectionPageTabIndicator); }
void MainMenuUIController::SelectDailyChallengesOnFirstTime() { selectPageEnumerator = TabRoutine(dailyPageTabIndicator); }
void MainMenuUIController::SelectHomeOnFirstTime() { selectPageEnumerator = TabRoutine(homePageTabIndicator); }
void MainMenuUIController::SelectShopOnFirstTime() { selectPageEnumerator = TabRoutine(shopPageTabIndicator); }
void MainMenuUIController::SelectPremiumOnFirstTime() { selectPageEnumerator = TabRoutine(premiumPageTabIndicator); }

void MainMenuUIController::SelectDefaultPage() {
    // Goes directly to the first page of the outer tabs, without MainMenuRules and without a
    // routine.
    if (TabController* tabs = tabController.Get()) tabs->SelectPage(0);
}

void MainMenuUIController::SetNotification(const engine::Ref<engine::GameObject>& dot, bool isActive) {
    // ShowDot runs as a routine of its own and is not awaited, so the dot may change after this
    // call returns.
    StartRoutine(MainMenuRules::ShowDot(dot, isActive));
}

bool MainMenuUIController::CanOpenPremiumPage() { return MainMenuRules::CanOpenPremiumPage(); }
bool MainMenuUIController::CanOpenHardPage() { return MainMenuRules::CanOpenHardPage(); }

void MainMenuUIController::HideButtonNoAds() {
    if (engine::Button* button = buttonNoAds.Get()) button->gameObject().SetActive(false);
}

// ---- buttons

void MainMenuUIController::ButtonSettings_OnClick() {
    if (SettingsUIController* settings = SettingsUIController::Instance()) settings->Show();
    else engine::Log::Warning("MainMenuUIController: no settings window in this scene");
}

void MainMenuUIController::ButtonNoAds_OnClick() {
    if (RemoveAdsUIController* offer = RemoveAdsUIController::Instance()) offer->Show();
    else engine::Log::Warning("MainMenuUIController: no remove-ads offer in this scene");
}

void MainMenuUIController::SpawnMode_OnClick() {
    // The listener is added in every build and only the button's visibility depends on debug, so
    // the handler tests it again.
    if (!GeneralManager::IsDebug()) return;
    if (AppController* app = AppController::Instance()) app->ChangeSpawnMode();
    UpdateSpawnModeText();
}

void MainMenuUIController::ButtonUnlockAllLevels_OnClick() {
    if (!GeneralManager::IsDebug()) return;
    if (AppController* app = AppController::Instance()) app->UnlockAllLevels();
    // The transition names Menu at both ends, so the menu is entered afresh after the unlock.
    if (LoadingController* loading = LoadingController::Instance()) loading->SceneTransition("Menu", "Menu", false, nullptr);
}

void MainMenuUIController::UpdateSpawnModeText() {
    engine::Text* label = textSpawnMode.Get();
    if (!label) return;
    const AppController* app = AppController::Instance();
    // With no app controller the label falls back to the "MainUINormal" text.
    const bool immediate = app && app->GetSpawnMode() == SpawnMode::Immediate;
    label->text = MenuText::Lang(immediate ? "Immediate" : "MainUINormal");
}

// ---- scrolling the placed cards to the current level

float MainMenuUIController::ScrollPositionFor(const engine::RectTransform* listContent, const LevelMode& mode) {
    // Each case that cannot be measured returns 1, the top of the list: no content, no rows, no
    // metadata, no matching card or a missing rect.
    if (!listContent) return 1;
    const engine::Transform& list = listContent->transform();
    if (list.childCount() == 0) return 1;
    std::int64_t target = Kvt::Level::GetSelected(mode.id);
    // The selected level may lie past the chapter's end: 250 selected in a chapter of 200 gives
    // 200. A missing or empty chapter leaves the number alone.
    if (Kvt::Chapter* chapter = mode.Chapter(); chapter && chapter->LevelCount() > 0) target = std::min(target, chapter->LevelCount());
    // The clamp turns a negative selection into 0 and keeps a huge one within int before the cast.
    const auto metadata = mode.LoadMetadata(static_cast<int>(std::clamp<std::int64_t>(target, 0, 1'000'000'000)));
    if (!metadata) return 1;
    const BookUI* card = nullptr;
    for (const BookUI* c : listContent->gameObject().GetComponentsInChildren<BookUI>(false))
        if (c->metadata == metadata) {
            card = c;
            break;
        }
    if (!card) return 1;
    // The row is the list's child at the card's own sibling index, however deep the card lies.
    const int index = card->transform().GetSiblingIndex();
    // A card nested deeper counts its index among its own siblings, which can be more than the
    // list has rows, so the index is checked before GetChild.
    if (index < 0 || index >= list.childCount()) return 1;
    const engine::RectTransform* first = RectOf(list.GetChild(0));
    const engine::RectTransform* last = RectOf(list.GetChild(list.childCount() - 1));
    const engine::RectTransform* row = RectOf(list.GetChild(index));
    if (!first || !last || !row) return 1;
    constexpr int kTopLeft = 1;
    engine::Vector3 f[4], l[4], r[4];
    first->GetWorldCorners(f);
    last->GetWorldCorners(l);
    row->GetWorldCorners(r);
    // Position is the row's share of the way from the first row's top to the last row's top. With
    // tops at 1000, 600 and 200 the span is -800, the middle row gives -400 / -800 = 0.5, and the
    // result is 0.5; the first row gives 1 and the last 0. The list's current scroll offset moves
    // all three alike and cancels out.
    const float span = l[kTopLeft].y - f[kTopLeft].y;
    // One row, or several on one line, make the span zero; p is then 0 and the list stays at the
    // top.
    const float p = span != 0 ? (r[kTopLeft].y - f[kTopLeft].y) / span : 0;
    return std::clamp(1 - p, 0.0f, 1.0f);
}

void MainMenuUIController::ScrollList(const engine::RectTransform* listContent, const engine::Ref<engine::ScrollRect>& view,
                                      const LevelMode& mode) {
    if (engine::ScrollRect* scroll = view.Get()) scroll->SetVerticalNormalizedPosition(ScrollPositionFor(listContent, mode));
}

engine::Routine MainMenuUIController::ScrollToLevel() {
    // The home page and the views are switched on before the wait, so that their lists can be laid
    // out and the corners measured afterwards are real.
    if (TabContent* home = pageHome.Get()) home->gameObject().SetActive(true);
    Activate(scrollRectNormalMode);
    Activate(scrollRectPremium);
    Activate(scrollRectCollection);
    Activate(scrollRectHardMode);
    const LevelMode* normal = LevelMode::FindById(NormalModePageMenuUI::LastOpenedLevelModeId());
    // An unknown or unset mode id falls back to Normal. A premium id makes the normal list scroll
    // to the premium selection.
    const LevelMode& normalMode = normal ? *normal : LevelMode::Normal;
    co_await Vemo::Wait::ForEndOfFrame();  // the lists are laid out by then
    ScrollList(content.Get(), scrollRectNormalMode, normalMode);
    ScrollList(contentHardMode.Get(), scrollRectHardMode, LevelMode::Hard);
    ScrollList(contentCollection.Get(), scrollRectCollection, LevelMode::Collection);
    // The page is selected after the scrolling, because selecting it may switch off views that
    // were turned on for measuring. The function is empty if no page was stored or the menu was
    // removed.
    if (selectPageEnumerator) co_await selectPageEnumerator();
}

// ---- life

void MainMenuUIController::UnlockNormalLevels() {
    const engine::RectTransform* list = content.Get();
    const NormalLevelsUnlocker* unlocker = NormalLevelsUnlocker::Instance();
    if (!list || !unlocker) return;
    // One entry per child, so the card of level n sits at n - 1.
    std::vector<BookUI*> cards;
    // A child without a BookUI still adds a null entry. Skipping it would move every later card to
    // the wrong level.
    for (int i = 0; i < list->transform().childCount(); ++i) cards.push_back(list->transform().GetChild(i).gameObject().GetComponent<BookUI>());
    unlocker->SetupNormalLevelsUnlockerUI(cards);
}

void MainMenuUIController::ListenPages(bool on) {
    // Adding and removing go through this one call with the same pages, so the two cannot drift
    // apart.
    MainMenuRules::ListenPages(this, on,
                               {pageHome, pageCollection, pagePremium, pageNormalMode, pageHardMode, pageShop,
                                goNotificationCollection, goNotificationPremium},
                               [this] { SelectNormalMode(); }, [this] { SelectHardMode(); });
}

// The scene format binds no card events, so the menu binds the plain and premium cards' presses.
void MainMenuUIController::BindCards(bool on) {
    for (const engine::Ref<engine::RectTransform>* list : {&content, &contentPremium}) {
        const engine::RectTransform* root = list->Get();
        if (!root) continue;
        for (BookUI* card : root->gameObject().GetComponentsInChildren<BookUI>(true)) {
            // Removing first makes a repeated call harmless: without it a card bound twice would
            // start its level twice on one press.
            card->onSelect.RemoveAll(this);
            if (!on) continue;
            // Modes are compared by address, so a card must return the shared LevelMode object and
            // not a copy. Cards of other modes are left unbound.
            if (&card->LevelMode() == &LevelMode::Premium) card->onSelect.AddListener([this](int level) { PlayPremium(level); }, this);
            else if (&card->LevelMode() == &LevelMode::Normal) card->onSelect.AddListener([this](int level) { Play(level); }, this);
        }
    }
}

void MainMenuUIController::OnCreated() {
    SceneSingleton::OnCreated();
    // Asked after the base's OnCreated. A second menu in the scene stops here, before it adds
    // listeners or changes input.
    if (Instance() != this) return;
    ListenPages(true);
    BindCards(true);
    // An entry that is already set is kept, and dialogEntry_ fills in only when there is none.
    if (!MenuLevelEntry::Current()) MenuLevelEntry::SetCurrent(&dialogEntry_);
    engine::Input::SetMultiTouchEnabled(false);
    // The dots start dark and stay so until StartUp has worked out which of them are due.
    for (auto* dot : {&goNotificationCollection, &goNotificationPremium, &goNotificationHardMode, &goNotificationDaily})
        if (engine::GameObject* go = dot->Get()) go->SetActive(false);
    if (engine::Button* settings = buttonSettings.Get()) settings->onClick.AddListener([this] { ButtonSettings_OnClick(); }, this);
    if (engine::Button* noAds = buttonNoAds.Get()) noAds->onClick.AddListener([this] { ButtonNoAds_OnClick(); }, this);
    if (engine::Button* spawn = buttonSpawnMode.Get()) spawn->onClick.AddListener([this] { SpawnMode_OnClick(); }, this);

    const bool debug = GeneralManager::IsDebug();
    if (engine::Button* unlockAll = buttonUnlockAllLevels.Get()) {
        // Unlike the spawn button, this one gets its listener in debug only.
        if (debug) unlockAll->onClick.AddListener([this] { ButtonUnlockAllLevels_OnClick(); }, this);
        unlockAll->gameObject().SetActive(debug);
    }
    if (engine::Button* spawn = buttonSpawnMode.Get()) spawn->gameObject().SetActive(debug);
    if (debug) UpdateSpawnModeText();

    for (auto* tabs : {&tabController, &tabControllerNormalHard})
        if (TabController* t = tabs->Get()) t->Initialize();
    MainMenuRules::SetMinLevelTexts(textPremiumMinLevel.Get(), textHardMinLevel.Get());
}

void MainMenuUIController::OnStarted() { StartRoutine(StartUp()); }

engine::Routine MainMenuUIController::StartUp() {
    MainMenuRules::ApplyStart(canvas.Get(), pagePremium.Get(), pageHardMode.Get(), buttonFreePrize.Get());
    if (Kvt::KvtController* game = Kvt::KvtController::Instance(); game && game->HasRemoveAds()) HideButtonNoAds();
    SetNotification(goNotificationCollection, MainMenuRules::CollectionDot(collectionLevelCount));
    SetNotification(goNotificationHardMode, MainMenuRules::HardDot());
    SetNotification(goNotificationPremium, MainMenuRules::PremiumDot());

    using Page = MainMenuRules::StartPage;
    // A request for the hard page wins over the start page that the last selected level type would
    // give.
    const Page start = AppController::IsRequestHardModePage() ? Page::HardSubTab : MainMenuRules::StartPageFor(Kvt::Level::SelectedType());
    switch (start) {
        case Page::NormalSubTab: SelectNormalModeOnFirstTime(); break;
        case Page::HardSubTab: SelectHardModeOnFirstTime(); break;
        case Page::Collection: SelectCollectionOnFirstTime(); break;
        case Page::Daily: SelectDailyChallengesOnFirstTime(); break;
        case Page::Home: SelectHomeOnFirstTime(); break;
    }
    // Must follow the switch, since ScrollToLevel takes its page from what the switch stored. It
    // runs beside the rest of StartUp, which does not wait for it.
    StartRoutine(ScrollToLevel());
    MainMenuRules::HideKeysWhenAsked();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // The cards are unlocked two frames in, after the lists have had time to fill, and the daily
    // dot is worked out only then as well.
    UnlockNormalLevels();
    SetNotification(goNotificationDaily, MainMenuRules::DailyDot());
}

void MainMenuUIController::OnRemoved() {
    // A second menu bound nothing in OnCreated, so it must not turn multi-touch back on or clear
    // the entry of the menu in use.
    if (Instance() == this) {
        for (const engine::Ref<engine::Button>* b : {&buttonSettings, &buttonNoAds, &buttonSpawnMode, &buttonUnlockAllLevels})
            if (engine::Button* button = b->Get()) button->onClick.RemoveAll(this);
        engine::Input::SetMultiTouchEnabled(true);
        ListenPages(false);
        BindCards(false);
        // The stored function captures this and must not outlast the menu.
        selectPageEnumerator = nullptr;
        // dialogEntry_ is a member, so the global pointer to it would dangle. An entry set by
        // someone else is left in place.
        if (MenuLevelEntry::Current() == &dialogEntry_) MenuLevelEntry::SetCurrent(nullptr);
    }
    // The base goes last, because the test above needs Instance() to still answer with this menu.
    SceneSingleton::OnRemoved();
}

// The keys are the field names in the scene data and have to match them exactly.
void MainMenuUIController::ReadFields(engine::FieldReader& f) {
    f.ReadRef("canvas", canvas);
    f.ReadRef("content", content);
    f.ReadRef("contentPremium", contentPremium);
    f.ReadRef("contentCollection", contentCollection);
    f.ReadRef("contentHardMode", contentHardMode);
    f.ReadRef("contentShop", contentShop);
    f.ReadRef("dailyChallengeUIController", dailyChallengeUIController);
    f.ReadRef("scrollRectNormalMode", scrollRectNormalMode);
    f.ReadRef("scrollRectPremium", scrollRectPremium);
    f.ReadRef("scrollRectCollection", scrollRectCollection);
    f.ReadRef("scrollRectHardMode", scrollRectHardMode);
    f.ReadRef("scrollRectShop", scrollRectShop);
    f.ReadRef("goNotificationCollection", goNotificationCollection);
    f.ReadRef("goNotificationPremium", goNotificationPremium);
    f.ReadRef("goNotificationHardMode", goNotificationHardMode);
    f.ReadRef("goNotificationDaily", goNotificationDaily);
    f.ReadRef("buttonFreePrize", buttonFreePrize);
    f.ReadRef("buttonNoAds", buttonNoAds);
    f.ReadRef("buttonSettings", buttonSettings);
    f.ReadRef("tabController", tabController);
    f.ReadRef("tabControllerNormalHard", tabControllerNormalHard);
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
    // A plain value, not a reference: StartUp passes it to CollectionDot to decide whether the
    // collection dot is lit.
    f.Read("collectionLevelCount", collectionLevelCount);
    f.ReadRef("textPremiumMinLevel", textPremiumMinLevel);
    f.ReadRef("textHardMinLevel", textHardMinLevel);
    f.ReadRef("buttonSpawnMode", buttonSpawnMode);
    f.ReadRef("buttonUnlockAllLevels", buttonUnlockAllLevels);
    f.ReadRef("textSpawnMode", textSpawnMode);
}

}  // namespace Sticker::UI
