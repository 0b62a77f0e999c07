// Menu pages and tab buttons: pages shown only through their canvas group, the list pages' SHOW
// events, the sub-tab highlight that jumps or slides, the tab that never opens, the Hard page's
// notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/Events.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/vemo/SecurePrefs.h"
#include "menus/HomePageMenuUI.h"
#include "menus/MenuPage.h"
#include "menus/MenuSwitchUI.h"
#include "menus/MenuUI.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Sticker::Events;
using Sticker::MenuPage;

// Counts the three SHOW events from its construction on, so it has to exist before the page is
// selected. The handlers capture this object's address, so it must not be copied or moved.
struct ShowCounts {
    int normal = 0, hard = 0, collection = 0;
    ShowCounts() {
        Events::SHOWNORMAL().Add([this] { ++normal; }, this);
        Events::SHOWHARD().Add([this] { ++hard; }, this);
        Events::SHOWCOLLECTION().Add([this] { ++collection; }, this);
    }
    // The order normal, hard, collection is the one used by the expected lists in the cases.
    std::vector<int> All() const { return {normal, hard, collection}; }
};

// Builds a page with its canvas group already in place when MenuPage is added. The name matters:
// it decides which SHOW event the page raises, if any.
MenuPage& MakePage(const std::string& name) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<engine::RectTransform>();
    go.AddComponent<engine::CanvasGroup>();
    return go.AddComponent<MenuPage>();
}

TEST(MenuPage, SelectShowsThroughTheCanvasGroupAndRaisesItsShowEventOnce) {
    struct Case { const char* name; std::vector<int> shows; };
    for (const Case& c : std::vector<Case>{{"newNormalMode", {1, 0, 0}}, {"newHardMode", {0, 1, 0}},
                                           {"newCollection", {0, 0, 1}}, {"Shop", {0, 0, 0}}}) {
        // Each name gets its own engine and counters, so the counts of one case do not run into
        // the next.
        testing_support::TestEngine te;
        ShowCounts shows;
        MenuPage& page = MakePage(c.name);
        int selected = 0;
        page.onSelected.AddListener([&] { ++selected; });
        auto* group = page.GetComponent<engine::CanvasGroup>();

        page.Select();
        page.Select();  // already selected: nothing again
        EXPECT_EQ(selected, 1) << c.name;
        // The two calls to Select() above must give one event in total; "Shop" is selected like
        // the others but raises none of the three.
        EXPECT_EQ(shows.All(), c.shows) << c.name;
        EXPECT_EQ(group->alpha, 1);
        EXPECT_TRUE(group->interactable && group->blocksRaycasts);

        page.Deselect();
        EXPECT_EQ(group->alpha, 0);
        EXPECT_FALSE(group->interactable || group->blocksRaycasts);
        EXPECT_TRUE(page.gameObject().activeSelf()) << "pages only turn invisible";
        // Selecting after a Deselect() is a real change again, so the listener's count goes from 1
        // to 2.
        page.Select();
        EXPECT_EQ(selected, 2) << c.name;
    }
}

TEST(MenuPage, ALockedPageShowsItsLockedContentAndStillRaisesItsEvent) {
    testing_support::TestEngine te;
    ShowCounts shows;
    MenuPage& page = MakePage("newHardMode");
    GameObject& content = GameObject::Create("Content", &page.transform());
    GameObject& locked = GameObject::Create("Locked", &page.transform());
    page.goContentPage = Ref<GameObject>(&content);
    page.goLockedPage = Ref<GameObject>(&locked);
    page.isLocked = true;
    page.Select();
    EXPECT_TRUE(locked.activeSelf());
    EXPECT_FALSE(content.activeSelf());
    EXPECT_EQ(shows.hard, 1);
    // The lock state is applied while selecting, and selecting an already selected page does
    // nothing. The page is therefore deselected first, or the cleared lock would not show.
    page.Deselect();
    page.isLocked = false;
    page.Select();
    EXPECT_FALSE(locked.activeSelf());
    EXPECT_TRUE(content.activeSelf());
}

// Two sub-tab buttons whose backgrounds stand at x 0 (Normal) and x 100 (Hard), with their pages.
struct SubTabs {
    // Members are initialized in the order they are declared, so the root has to stay first: the
    // others are attached to it.
    GameObject& root = GameObject::Create("Switch");
    TabController& tabs = root.AddComponent<TabController>();
    GameObject& normalBg = GameObject::Create("NormalBg", &root.transform());
    GameObject& hardBg = GameObject::Create("HardBg", &root.transform());
    engine::Image& highlight = GameObject::Create("Highlight", &root.transform()).AddComponent<engine::Image>();
    Sticker::MenuSwitchUI* normal = nullptr;
    Sticker::MenuSwitchUI* hard = nullptr;

    SubTabs() {
        // Only the Hard background is moved; the Normal one stays at 0. With 100 between them, the
        // highlight's x reads directly as a percentage of the way.
        hardBg.transform().SetPosition({100, 0, 0});
        normal = &Make("Normal", false, normalBg, hardBg);
        hard = &Make("Hard", true, hardBg, normalBg);
        // Runs after both calls to Make(), so the controller already has both tabs in its list.
        tabs.Initialize();
    }
    // Wires one button to the shared highlight and adds it, with a page of its own, to the
    // controller. The two buttons get the same backgrounds with own and opposite exchanged, which
    // is what gives their slides opposite directions.
    Sticker::MenuSwitchUI& Make(const char* name, bool isHard, GameObject& own, GameObject& other) {
        GameObject& go = GameObject::Create(name, &root.transform());
        auto& button = go.AddComponent<Sticker::MenuSwitchUI>();
        button.isHardMode = isHard;
        button.tabController = Ref<TabController>(&tabs);
        button.sharedImageBg = Ref<engine::Image>(&highlight);
        button.instanceButtonBg = Ref<engine::Transform>(&own.transform());
        button.oppositeButtonBg = Ref<engine::Transform>(&other.transform());
        button.colorTargetBg = {0, 0, 0, 1};
        button.colorDefaultBg = {1, 1, 1, 1};
        button.OnCreated();  // the mode id follows isHardMode, set after the component was made
        tabs.tabPages.push_back({Ref<TabIndicator>(&button), Ref<TabContent>(&MakePage(std::string(name) + "Page"))});
        return button;
    }
    float X() const { return highlight.transform().position().x; }
};

TEST(MenuSwitchUI, TheRememberedSubTabJumpsAndTheOtherSlidesInAQuarterSecond) {
    testing_support::TestEngine te;
    Sticker::HomePageMenuUI::SetLastOpenedLevelModeId("hard");
    EXPECT_EQ(Vemo::SecurePrefs::GetString("last_levelmode_id"), "hard");
    SubTabs s;
    EXPECT_EQ(s.hard->levelModeId, "hard");
    EXPECT_EQ(s.normal->levelModeId, "main");

    s.tabs.SelectPage(s.hard);
    // Hard is the remembered sub-tab, so the highlight is in place within the call, before any
    // frame runs.
    EXPECT_FLOAT_EQ(s.X(), 100);
    EXPECT_EQ(s.highlight.color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(s.hard->currentState, Sticker::MenuButtonState::Selected);
    EXPECT_EQ(s.normal->currentState, Sticker::MenuButtonState::Deselected);

    s.tabs.SelectPage(s.normal);
    EXPECT_FLOAT_EQ(s.X(), 100) << "the slide starts in the next frame";
    // Six of these steps make up the quarter second, so the checks after 1, 3 and 6 frames fall at
    // a sixth, a half and the end of the slide.
    const float dt = 0.25f / 6;
    te.Frames(1, dt);  // a sixth of the way, slow at the start: 3/36 - 2/216 of the distance
    // 3/36 - 2/216 is about 0.0741, and the highlight moves down from 100, so it stands near
    // 92.59.
    EXPECT_NEAR(s.X(), 100 - 7.41f, 0.05f);
    te.Frames(2, dt);  // half way: the ease-in-out curve is at one half
    EXPECT_NEAR(s.X(), 50, 0.5f);
    // At half way the red channel lies midway between the black target colour and the white
    // default; the end of the slide brings it back to full white.
    EXPECT_NEAR(s.highlight.color.r, 0.5f, 0.01f);
    te.Frames(3, dt);
    EXPECT_FLOAT_EQ(s.X(), 0);
    EXPECT_EQ(s.highlight.color, (engine::Color{1, 1, 1, 1}));
    // Moves the highlight to a place that no slide leads to; a slide still running would overwrite
    // it in the next frames.
    s.highlight.transform().SetPosition({42, 0, 0});
    te.Frames(2, dt);
    EXPECT_FLOAT_EQ(s.X(), 42) << "the slide ended";
}

TEST(MenuSwitchUI, DeselectingStopsARunningSlide) {
    testing_support::TestEngine te;
    Vemo::SecurePrefs::Clear();
    SubTabs s;  // nothing stored: "main" is remembered
    s.tabs.SelectPage(s.hard);
    // Two frames make 0.1 of the slide's 0.25 seconds, so the Hard slide is still under way when
    // Normal is selected.
    te.Frames(2, 0.05f);
    s.tabs.SelectPage(s.normal);  // remembered: jumps, and the Hard slide stops
    EXPECT_FLOAT_EQ(s.X(), 0);
    // Another 0.25 seconds is more than the stopped slide had left, so if it were still running
    // the highlight would have reached 100 by now.
    te.Frames(5, 0.05f);
    EXPECT_FLOAT_EQ(s.X(), 0);
}

TEST(MenuUI, TheComingSoonTabNeverOpens) {
    testing_support::TestEngine te;
    GameObject& root = GameObject::Create("Menu");
    auto& tabs = root.AddComponent<TabController>();
    std::vector<MenuPage*> pages;
    // The two tabs are built alike except for their names, so the name alone makes the second one
    // refuse to open. The pages are stored in the same order: index 0 is Home, index 1 is Coming
    // Soon.
    for (const char* name : {"MenuHome", "MenuComingSoon"}) {
        GameObject& go = GameObject::Create(name, &root.transform());
        go.AddComponent<engine::RectTransform>();
        auto& button = go.AddComponent<Sticker::MenuUI>();
        button.tabController = Ref<TabController>(&tabs);
        pages.push_back(&MakePage(std::string(name) + "Page"));
        tabs.tabPages.push_back({Ref<TabIndicator>(&button), Ref<TabContent>(pages.back())});
    }
    tabs.Initialize();
    auto* soon = root.transform().Find("MenuComingSoon")->gameObject().GetComponent<Sticker::MenuUI>();
    soon->ButtonMenu_OnClick();
    EXPECT_FALSE(pages[1]->IsSelected());
    EXPECT_FALSE(soon->interactable);
    auto* home = root.transform().Find("MenuHome")->gameObject().GetComponent<Sticker::MenuUI>();
    // The working tab goes through the same click handler, which shows that the refusal above
    // belongs to the other tab and not to the setup.
    home->ButtonMenu_OnClick();
    EXPECT_TRUE(pages[0]->IsSelected());
    EXPECT_EQ(home->currentState, Sticker::MenuButtonState::Selected);
}

TEST(HardModeUIController, ThePageSeenHidesTheDotAndClearsTheRequest) {
    testing_support::TestEngine te;
    GameObject& dot = GameObject::Create("Dot");
    auto& hardUi = GameObject::Create("HardUi").AddComponent<Sticker::HardModeUIController>();
    hardUi.goNotificationHardMode = Ref<GameObject>(&dot);
    Sticker::AppController::SetIsRequestHardModePage(true);
    // Calls the page's visible handler directly, so neither a tab controller nor a page is needed.
    // The request is static, which is why it is set just before and read back through
    // AppController.
    hardUi.Page_OnVisible();
    EXPECT_FALSE(dot.activeSelf());
    EXPECT_FALSE(Sticker::AppController::IsRequestHardModePage());
}

TEST(LastOpened, TheNormalPageModeAndLevelLastOnlyForTheRun) {
    testing_support::TestEngine te;
    // With the prefs emptied, the home page has no stored sub-tab and falls back to "main".
    Vemo::SecurePrefs::Clear();
    EXPECT_EQ(Sticker::NormalModePageMenuUI::LastOpenedLevelModeId(), "main");
    EXPECT_EQ(Sticker::HomePageMenuUI::LastOpenedLevelModeId(), "main");
    Sticker::NormalModePageMenuUI::SetLastOpenedLevelModeId("vip");
    Sticker::HomePageMenuUI::SetLastOpenedLevel(7);
    EXPECT_EQ(Sticker::NormalModePageMenuUI::LastOpenedLevelModeId(), "vip");
    EXPECT_EQ(Sticker::HomePageMenuUI::LastOpenedLevel(), 7);
}

}  // namespace
